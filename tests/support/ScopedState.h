#pragma once

#include <QLocale>
#include <QString>

namespace kavra::test {

// Guards for process-wide state a test changes. A failed QVERIFY returns from
// the slot at once; the guard still puts the state back for the next slot.

// The program folder (setProgramFolder).
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const QString& folder);
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    QString m_saved;
};

// The default locale (QLocale::setDefault).
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    QLocale m_saved;
};

// The working directory (QDir::setCurrent); ok() tells whether it changed.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const QString& path);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;
    bool ok() const { return m_changed; }

private:
    QString m_saved;
    bool m_changed = false;
};

} // namespace kavra::test
