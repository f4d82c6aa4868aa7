#include "widgets/Dialogs.h"
#include "app/MainWindow.h"
#include "app/PackageInfo.h"
#include "data/Connection.h"
#include "data/ProgramFolder.h"
#include "widgets/FormStack.h"

#include <QApplication>
#include <QScreen>

using namespace kavra;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KAV-RA"));
    QApplication::setApplicationDisplayName(QStringLiteral("KAV-RA"));
    const QStringList arguments = takeProgramDirOption(QApplication::arguments());

    const ConnectionStart start = Connection::start();
    if (!start.ok()) {
        app::showMessage(*start.failure);
        return 1;
    }
    const QString second = arguments.value(2);
    app::MainWindow window(second);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    if (second == QLatin1String("design")) {
        app::PackageInfo info(&window);
        info.exec();
    }
    return QApplication::exec();
}
