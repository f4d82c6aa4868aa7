/*
 * Reads the VELT section of the settings file into VeltSettings. Each key is trimmed, except the
 * password. Two keys fall back to values read just before them. filePath finds the file beside the
 * program, and read combines the two steps.
 */
#include "data/VeltSettings.h"

#include "data/IniFile.h"
#include "data/ProgramFolder.h"

#include <QDir>

namespace kavra {

namespace {
const QString kSection = QStringLiteral("VELT");
const QString kVelt8 = QStringLiteral("VELT_8");
} // namespace

QString VeltSettings::cutAfterVelt8(const QString& path) {
    const qsizetype at = path.indexOf(kVelt8, 0, Qt::CaseInsensitive);
    if (at < 0)
        return path;
    return path.left(at) + kVelt8;
}

VeltSettings VeltSettings::fromFile(const QString& path) {
    const IniFile ini(path);
    // Every value read through key is trimmed, fallbacks included.
    auto key = [&](const char* name, const QString& fallback = QString()) {
        return ini.value(kSection, QLatin1String(name), fallback).trimmed();
    };
    VeltSettings s;
    s.ano = key("Ano");
    s.servidor = key("Servidor");
    // servidor must be read first, because its value is the fallback here. The same holds for
    // caminhoBaseDados, two lines below.
    s.servidorTabdef = key("ServidorTABDEF", s.servidor);
    s.soServidor = key("SO_Servidor", QStringLiteral("WINDOWS"));
    s.caminhoBaseDados = key("Caminho_Base_Dados");
    s.diretorioServidor = key("Diretorio_Servidor");
    s.caminhoBaseDadosTabdef = key("Caminho_Base_Dados_TABDEF", cutAfterVelt8(s.caminhoBaseDados));
    s.dll = key("DLL", QStringLiteral("fbclient.dll"));
    s.usuario = key("Usuario", QStringLiteral("KRNVELT8"));
    // This one is read without key, so surrounding blanks stay in the password.
    s.senha = ini.value(kSection, QStringLiteral("Senha"), QStringLiteral("mzrk"));
    return s;
}

QString VeltSettings::filePath() {
    const QDir dir(programFolder());
    static const QString name = QStringLiteral("Velt.ini");
    if (dir.exists(name))
        return dir.filePath(name);
    // The host product runs where file names ignore case.
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    // When no entry matches, the exact name is still returned, so the path may not exist.
    return dir.filePath(name);
}

VeltSettings VeltSettings::read() {
    return fromFile(filePath());
}

} // namespace kavra
