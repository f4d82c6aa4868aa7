#include "HeldRun.h"

#include "DesktopFixture.h"

#include <QPushButton>
#include <QTest>

namespace kavra::test {

// Opens the shown main window with a filled export form and gates its run. A test can then act
// while the run is held inside a file.
HeldRun::HeldRun(const DesktopFixture& desktop, const QString& fileName)
    : gate(fileName), window(QStringLiteral("ana")) {
    window.show();
    form = desktop.openForm(window);
    if (form)
        gate.attach(form);
}

bool HeldRun::hold() {
    if (!form)
        return false;
    QTest::mouseClick(form->btnGeraArq, Qt::LeftButton);
    // Polls held() for up to 60 s while events keep running; false means the run never reached the
    // file.
    return QTest::qWaitFor([this] { return gate.held(); }, 60000);
}

} // namespace kavra::test
