// Pictures of the register and mapping forms as a user sees them on the demo
// database: the whole screen, so a form too large for it shows so.
//   kavra-register-shots --program-dir DEMO OUTPUT_FOLDER
#include "ShotSupport.h"
#include "data/Connection.h"
#include "data/ProgramFolder.h"
#include "registers/CadObras.h"
#include "registers/Folha.h"
#include "registers/Gestores.h"
#include "registers/Lista.h"
#include "registers/M9.h"
#include "registers/MappingForms.h"
#include "registers/OrgaoDAK.h"
#include "registers/PesCATEC.h"
#include "registers/PesquisaEmpresa.h"
#include "registers/Responsaveis.h"
#include "widgets/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <memory>

using namespace kavra;

namespace {
using tools::settle;

// Shows the form, lets it settle, runs the optional preparation, settles again and saves a grab of
// the whole primary screen as name.png. Window 0 is the whole desktop, so any message box or part
// of the form past the screen edge is pictured too. It prints the form's size with the result and
// returns whether the save worked.
bool shot(QWidget* form, const QDir& out, const QString& name,
          const std::function<void()>& prepare = {}) {
    form->show();
    settle(250);
    if (prepare)
        prepare();
    // The second pause lets what the preparation opened, such as a record or a message box, be
    // painted before the grab.
    settle(250);
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    QTextStream(stdout) << (ok ? "gravado " : "falhou ") << path << " (" << form->width() << "x"
                        << form->height() << ")\n";
    // Hiding the form leaves the screen clear for the next picture. The same form may be shown
    // again, as the lists and records are.
    form->hide();
    return ok;
}
// The program's own message boxes: each is pictured over its form, then
// closed with Esc ("Não" to a question), as a user would.
class BoxPictures : public QObject {
public:
    // Polls every 150 ms for as long as the object lives. The polling runs inside settle's loops
    // and inside a box's own modal loop, so a box is caught while the form's code still waits on
    // it.
    BoxPictures(const QDir& out, const QString& name) : m_out(out), m_name(name) {
        m_timer.callOnTimeout(this, &BoxPictures::look);
        m_timer.start(150);
    }

private:
    void look() {
        // Only a modal QMessageBox is pictured; with no box open, or any other modal widget, the
        // tick does nothing.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The count runs on across shots, so the first box is NAME-1.png, the next NAME-2.png, and
        // so on.
        const QString path = m_out.filePath(QStringLiteral("%1-%2.png").arg(m_name).arg(++m_count));
        QGuiApplication::primaryScreen()->grabWindow(0).save(path);
        QTextStream(stdout) << "gravado " << path << ": " << box->text() << '\n';
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Esc ends the box's modal loop, so the form's code goes on past the question.
        QApplication::sendEvent(box, &esc);
    }
    QDir m_out;
    QString m_name;
    QTimer m_timer;
    int m_count = 0;
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tools::QuietDialogs dialogs;
    const std::optional<QDir> folder =
        tools::startOnDemo(QStringLiteral("kavra-register-shots"), dialogs);
    if (!folder)
        return 1;
    const QDir& out = *folder;
    // Each shot is written before "&& ok", so a failed picture never skips the ones after it. One
    // failure still makes the exit code 1.
    bool ok = true;
    {
        app::OrgaoDAK form;
        ok = shot(&form, out, QStringLiteral("orgaos-lista")) && ok;
        ok =
            shot(&form, out, QStringLiteral("orgaos-cadastro"), [&] { form.openListRow(0); }) && ok;
    }
    {
        app::CadObras form;
        ok = shot(&form, out, QStringLiteral("obras-lista")) && ok;
        // Opens each row whose first column holds 4. With several, the last one opened stays on
        // screen; with none, the picture shows the list.
        ok = shot(&form, out, QStringLiteral("obras-sem-orgao"),
                  [&] {
                      for (int r = 0; r < form.grid->model()->rowCount(); ++r)
                          if (form.grid->model()->index(r, 0).data().toInt() == 4)
                              form.openListRow(r);
                  }) &&
             ok;
    }
    {
        app::Gestores form;
        ok = shot(&form, out, QStringLiteral("gestores-lista")) && ok;
        ok = shot(&form, out, QStringLiteral("gestores-cadastro"), [&] { form.openListRow(0); }) &&
             ok;
    }
    {
        app::Responsaveis form;
        ok = shot(&form, out, QStringLiteral("responsaveis-lista")) && ok;
    }
    {
        app::DAKEntidade form;
        ok = shot(&form, out, QStringLiteral("entidades-orgaos"),
                  [&] {
                      form.grid->setCurrentIndex(form.grid->model()->index(5, 1));
                      form.setCurrent(QStringLiteral("CODIGO_ORG"), QStringLiteral("ZZ"));
                  }) &&
             ok;
    }
    {
        app::DAKUnidade form;
        ok = shot(&form, out, QStringLiteral("unidades")) && ok;
    }
    {
        app::FRMFonte form;
        ok = shot(&form, out, QStringLiteral("fontes")) && ok;
    }
    {
        app::M9 form(ExtraSide::Revenue);
        ok = shot(&form, out, QStringLiteral("receita-extra")) && ok;
    }
    {
        app::M9 form(ExtraSide::Expense);
        ok = shot(&form, out, QStringLiteral("despesa-extra")) && ok;
    }
    {
        app::Folha form;
        ok = shot(&form, out, QStringLiteral("tipos-folha")) && ok;
    }
    {
        app::OrganPicker picker(app::OrganPicker::Kind::FLOrgao);
        // The label is filled by hand before the picture.
        picker.lblStatus->setText(QStringLiteral("1 - PREFEITURA MUNICIPAL"));
        ok = shot(&picker, out, QStringLiteral("escolha-orgao")) && ok;
    }
    {
        app::OrganPicker picker(app::OrganPicker::Kind::Pesquisa);
        ok = shot(&picker, out, QStringLiteral("pesquisa-orgao")) && ok;
    }
    {
        app::PesquisaEmpresa search;
        ok = shot(&search, out, QStringLiteral("pesquisa-empresa")) && ok;
    }
    {
        app::PesCATEC search;
        ok = shot(&search, out, QStringLiteral("pesquisa-catec")) && ok;
    }
    // What the user is told and asked, in the program's own boxes.
    app::Dialogs::install(nullptr);
    {
        // Built before the form, so it is already polling when the form's first box appears.
        BoxPictures boxes(out, QStringLiteral("gestores-data-invalida"));
        app::Gestores form;
        ok = shot(&form, out, QStringLiteral("gestores-data-recusada"),
                  [&] {
                      // The form is made active and given time so that the focus changes below
                      // take effect.
                      form.activateWindow();
                      settle(200);
                      form.btnInserir->click();
                      form.edInicio->setFocus();
                      form.edInicio->setText(QStringLiteral("31/02/2011"));
                      // Moving the focus away from edInicio is what triggers the date check. The
                      // 600 ms pause gives the poller several ticks to catch and close the box
                      // before the screen is grabbed.
                      form.edFim->setFocus(); // leaving the field
                      settle(600);
                  }) &&
             ok;
        // Drops the insert started in the preparation before the next block.
        form.cancelar();
    }
    {
        BoxPictures boxes(out, QStringLiteral("obras-perguntas"));
        app::CadObras form;
        ok = shot(&form, out, QStringLiteral("obras-recusada"),
                  [&] {
                      form.btnInserir->click();
                      form.edDescricao->setPlainText(QStringLiteral("MURO DA ESCOLA"));
                      form.btnOk->click();
                      settle(300);
                      // Closing with unsaved text raises the discard question. Once it is refused,
                      // show keeps the form on screen for the grab.
                      form.close(); // "Descartar as alterações?" answered "Não"
                      form.show();
                  }) &&
             ok;
        form.cancelar();
        // The same poller and form are reused, so these boxes are numbered after the earlier ones.
        ok = shot(&form, out, QStringLiteral("obras-exclusao"),
                  [&] {
                      form.openListRow(0);
                      form.btnExcluir->click(); // "Confirma a exclusão de ...?" answered "Não"
                  }) &&
             ok;
    }
    // The database connection is closed before the application object goes away.
    Connection::close();
    return ok ? 0 : 1;
}
