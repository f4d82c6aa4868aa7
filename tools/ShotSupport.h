#pragma once

// What the picture tools share: dialogs that never wait for a click, a pause
// for the screen to settle, and the start on a demo program folder.

#include "data/Connection.h"
#include "data/ProgramFolder.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>
#include <optional>

namespace kavra::tools {

// Messages and questions go to the standard output; every question is "Não".
class QuietDialogs : public app::Dialogs {
public:
    void show(const UserMessage& m) override { QTextStream(stdout) << m.text << '\n'; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    bool askYesNo(const UserMessage& m) override {
        QTextStream(stdout) << "? " << m.text << '\n';
        return false;
    }
    std::optional<QString> askSaveFileName(const QString&, const QString&,
                                           const QString&) override {
        return std::nullopt;
    }
};

inline void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// "PROGRAM --program-dir DEMO FOLDER": the folder for the pictures, with the
// dialogs installed and the connection open; nullopt once the reason is said.
inline std::optional<QDir> startOnDemo(const QString& program, QuietDialogs& dialogs) {
    const QStringList arguments = takeProgramDirOption(QApplication::arguments());
    if (arguments.size() != 2) {
        QTextStream(stderr) << "uso: " << program << " --program-dir DEMO PASTA_DAS_IMAGENS\n";
        return std::nullopt;
    }
    app::Dialogs::install(&dialogs);
    const ConnectionStart start = Connection::start();
    if (!start.ok()) {
        QTextStream(stderr) << start.failure->text << '\n';
        return std::nullopt;
    }
    return QDir(arguments.at(1));
}

} // namespace kavra::tools
