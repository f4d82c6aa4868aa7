#include "app/MainWindow.h"
#include "app/PackageInfo.h"
#include "app/QuitSignals.h"
#include "app/Translations.h"
#include "data/Connection.h"
#include "data/ProgramFolder.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"

#include <QApplication>
#include <QScreen>

using namespace kavra;

int main(int argc, char* argv[]) {
    // Qt's own file dialogs everywhere, with the Portuguese texts installed
    // below, never the desktop's in its own language.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    // The name alone: a display name would be appended to every window title.
    QApplication::setApplicationName(QStringLiteral("KAV-RA"));
    app::installQtTranslations(application);
    const QStringList arguments = takeProgramDirOption(QApplication::arguments());

    const ConnectionStart start = Connection::start();
    if (!start.ok()) {
        app::onTerminationSignals([] { QCoreApplication::exit(1); });
        app::showMessage(*start.failure);
        return 1;
    }
    const QString second = arguments.value(2);
    app::MainWindow window(second);
    // After the connection: the database library has set its handlers by now.
    app::onTerminationSignals([&window] { window.closeWithoutAsking(); });
    QObject::connect(&window, &app::MainWindow::closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    if (second == QLatin1String("design")) {
        app::PackageInfo info(&window);
        info.exec();
    }
    const int status = QApplication::exec();
    Connection::close();
    return status;
}
