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
#include <QLabel>
#include <QLineEdit>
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

bool shot(QWidget* form, const QDir& out, const QString& name,
          const std::function<void()>& prepare = {}) {
    form->show();
    settle(250);
    if (prepare)
        prepare();
    settle(250);
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    QTextStream(stdout) << (ok ? "gravado " : "falhou ") << path << " (" << form->width() << "x"
                        << form->height() << ")\n";
    form->hide();
    return ok;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tools::QuietDialogs dialogs;
    const std::optional<QDir> folder =
        tools::startOnDemo(QStringLiteral("kavra-register-shots"), dialogs);
    if (!folder)
        return 1;
    const QDir& out = *folder;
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
    Connection::close();
    return ok ? 0 : 1;
}
