#include "app/LoadedModules.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <psapi.h>
#include <windows.h>
#else
#include <link.h>
#endif

namespace kavra::app {

#ifdef Q_OS_WIN
// Windows branch (not built on the Linux machines; kept compiling in thought).
QStringList loadedModules() {
    QStringList out;
    HMODULE modules[1024];
    DWORD needed = 0;
    const HANDLE process = GetCurrentProcess();
    if (!EnumProcessModules(process, modules, sizeof modules, &needed))
        return out;
    const DWORD count = qMin<DWORD>(needed / sizeof(HMODULE), DWORD(std::size(modules)));
    for (DWORD i = 0; i < count; ++i) {
        wchar_t name[MAX_PATH];
        const DWORD length = GetModuleFileNameExW(process, modules[i], name, MAX_PATH);
        if (length > 0)
            out << QString::fromWCharArray(name, int(length));
    }
    return out; // the executable comes first
}

#else
// Linux and BSD branch: the dynamic linker's list of loaded objects.
namespace {
int collect(dl_phdr_info* info, size_t, void* data) {
    auto* out = static_cast<QStringList*>(data);
    const QString path = QFile::decodeName(info->dlpi_name);
    // The program itself has no name here, and the kernel's vDSO no file.
    if (path.startsWith(QLatin1Char('/')) && !out->contains(path))
        out->append(path);
    return 0;
}
} // namespace

QStringList loadedModules() {
    QStringList out{QCoreApplication::applicationFilePath()};
    dl_iterate_phdr(collect, &out);
    return out;
}
#endif

} // namespace kavra::app
