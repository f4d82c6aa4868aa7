/*
 * Each guard saves a piece of process-wide state on construction and puts it back on destruction:
 * the program folder, the default locale and the working directory.
 */
#include "ScopedState.h"

#include "data/ProgramFolder.h"

#include <QDir>

namespace kavra::test {

ScopedProgramFolder::ScopedProgramFolder(const QString& folder) : m_saved(programFolder()) {
    setProgramFolder(folder);
}

ScopedProgramFolder::~ScopedProgramFolder() {
    setProgramFolder(m_saved);
}

// m_saved is default-constructed before this body runs, so it holds the default locale from before
// the change.
ScopedLocale::ScopedLocale(const QLocale& locale) {
    QLocale::setDefault(locale);
}

ScopedLocale::~ScopedLocale() {
    QLocale::setDefault(m_saved);
}

ScopedCurrentDir::ScopedCurrentDir(const QString& path)
    : m_saved(QDir::currentPath()), m_changed(QDir::setCurrent(path)) {}

ScopedCurrentDir::~ScopedCurrentDir() {
    // Restores only after a successful change, so a failed setCurrent leaves the directory as it
    // was.
    if (m_changed)
        QDir::setCurrent(m_saved);
}

} // namespace kavra::test
