// Saves the README's pictures of the desktop program: the export form after a
// March run of the demo database, its help page, and the organs register.
//   kavra-screenshots --program-dir DEMO OUTPUT_FOLDER
#include "ShotSupport.h"
#include "app/ExportForm.h"
#include "app/MainWindow.h"
#include "data/Connection.h"
#include "data/ProgramFolder.h"
#include "registers/OrgaoDAK.h"
#include "widgets/Dialogs.h"
#include "widgets/HelpWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <memory>

using namespace kavra;

namespace {
using tools::settle;

bool save(QWidget* widget, const QString& path) {
    const bool ok = widget->grab().save(path);
    QTextStream(stdout) << (ok ? "gravado " : "falhou ") << path << '\n';
    return ok;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KAV-RA"));
    // The run's closing message would wait for a click nobody makes.
    tools::QuietDialogs dialogs;
    const std::optional<QDir> folder =
        tools::startOnDemo(QStringLiteral("kavra-screenshots"), dialogs);
    if (!folder)
        return 1;
    const QDir& out = *folder;

    bool ok = true;
    {
        app::MainWindow window(QStringLiteral("contador"));
        window.resize(1280, 800);
        window.show();
        window.gerarArquivos();
        app::ExportForm* form = window.exportForm();
        form->cboMesDAK->setCurrentIndex(2);
        const QString root = QDir(programFolder()).filePath(QStringLiteral("export/"));
        QDir().mkpath(root);
        form->edCaminho->setText(root);
        form->edMunicipio->setText(QStringLiteral("035"));
        form->edEmpresa->setText(QStringLiteral("1"));
        QEventLoop run;
        QObject::connect(form, &app::ExportForm::runFinished, &run, &QEventLoop::quit);
        form->btnGeraArq->click();
        run.exec();
        settle(300);
        ok = save(&window, out.filePath(QStringLiteral("exportacao.png"))) && ok;
        // F1 on the form, as a user asks what it wants.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(form->edMunicipio, &f1);
        settle(300);
        app::HelpWindow* help = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* h = qobject_cast<app::HelpWindow*>(w); h && h->isVisible())
                help = h;
        ok = help && save(help, out.filePath(QStringLiteral("ajuda.png"))) && ok;
    }
    {
        app::OrgaoDAK form;
        form.show();
        settle(300);
        // The town hall's record opened from the list, as a user does.
        emit form.grid->doubleClicked(form.grid->model()->index(0, 0));
        settle(200);
        ok = save(&form, out.filePath(QStringLiteral("cadastro-orgaos.png"))) && ok;
    }
    Connection::close();
    return ok ? 0 : 1;
}
