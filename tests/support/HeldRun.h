#pragma once

#include "FileGate.h"

#include "app/ExportForm.h"
#include "app/MainWindow.h"

#include <QPointer>

namespace kavra::test {

class DesktopFixture;

// The main window, shown, with its export form open and filled, and the form's
// run held inside `fileName` once hold() has started it: what the user does
// while a run goes on. The run is let go before the window waits for it.
class HeldRun {
public:
    explicit HeldRun(const DesktopFixture& desktop,
                     const QString& fileName = QStringLiteral("GE201103.BAS"));
    ~HeldRun() { gate.open(); }
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

    // "Gerar Arquivos" clicked; true once the run is held inside the file.
    bool hold();

    FileGate gate;
    app::MainWindow window;
    QPointer<app::ExportForm> form;
};

} // namespace kavra::test
