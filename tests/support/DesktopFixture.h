#pragma once

#include "FormsFixture.h"

#include <QTemporaryDir>

namespace kavra::app {
class ExportForm;
class MainWindow;
} // namespace kavra::app

namespace kavra::test {

// The desktop program's tests: a FormsFixture whose database has what a March
// run of municipality 035 for entity 1 needs (the municipality's organ, a
// responsible; entities 1 and 2, without organ) and an export root.
class DesktopFixture : public FormsFixture {
public:
    bool open();
    // Before each test: nothing recorded, and "Sim" to every question.
    void freshDialogs();
    QString root() const { return m_root.path(); }
    // "Gerar Arquivos" on the window, the form filled; null when none opened.
    app::ExportForm* openForm(app::MainWindow& window) const;
    // March, the export root, municipality 035 and entity 1.
    void fillForm(app::ExportForm* form) const;

private:
    QTemporaryDir m_root;
};

// True while a connection other than the program's is open: a run's own.
bool hasWorkerConnection();

} // namespace kavra::test
