/*
 * A form for the responsibles register, whose data lives in a single row with CODIGO 1. The
 * constructor sets up the list with the GESTOR_CARGO column drawn from posts(), builds the
 * Cadastro tab, and rewires the grid so a double click on any line loads row 1. On the first show,
 * showEvent loads row 1. When the table is still empty, it inserts a row from defaults() and
 * stores it with ok().
 */
#include "registers/Responsaveis.h"

#include "data/DatabaseError.h"
#include "widgets/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace kavra::app {

namespace {
// The code of the only row the form edits; defaults() gives new rows the same value.
constexpr int kResponsiblesRow = 1;
}

Responsaveis::Responsaveis(QWidget* parent, const QSqlDatabase& db)
    : RegisterForm(responsiblesTable(), responsiblesList(),
                   {QStringLiteral(" CÓDIGO"), QStringLiteral(" NOME GESTOR"),
                    QStringLiteral(" CARGO GESTOR")},
                   QStringLiteral("::/IDH_Topic2000.htm"), {false, false, QStringLiteral("Sai&r")},
                   parent, db) {
    setWindowTitle(QStringLiteral("Arquivo \"RC....CTR\""));
    // Column 2 of the list is GESTOR_CARGO, so its codes are matched against posts().
    listCodes(2, posts());
    build(fieldTable());

    // Whatever line is chosen, the form edits row 1.
    disconnect(grid, nullptr, this, nullptr);
    connect(grid, &QTableView::doubleClicked, this, [this] {
        // A double click is ignored while a row is being edited, or when the list is empty.
        if (editing() || listRows() == 0)
            return;
        try {
            // On a failed load the error is shown, and neither the fields nor the tab change.
            model().load(kResponsiblesRow);
        } catch (const DatabaseError& e) {
            showMessage(errorMessage(e.text()));
            return;
        }
        showRow();
        tabs->setCurrentWidget(tabCadastro);
    });
    resize(640, 540);
}

// The " Cadastro " tab: each field's column, label, editor and place.
FieldTable Responsaveis::fieldTable() {
    // The columns are wider than a CPF (11) or a CNPJ (14).
    auto cpf = [](const char* column, const char* label) {
        return text(column, label, 11).width(130);
    };
    auto cnpj = [](const char* column, const char* label) {
        return text(column, label, 14).width(160);
    };
    return {
        "Cadastro de Responsáveis pela Geração do Arquivo para o D A K",
        {Block::frame(" Dados do Gestor Responsável pela Geração dos Arquivos ", 3,
                      {
                          cpf("GESTOR_CPF", "CPF do Gestor:").into(edGestorCpf),
                          text("GESTOR_NOME", "Nome do Gestor:", 40).into(edGestorNome),
                          code("GESTOR_CARGO", "Tipo de Cargo:", posts()).into(cboGestorCargo),
                      }),
         Block::frame(" Dados dos Responsáveis pelos Registros Contábeis Remetidos ", 3,
                      {
                          cpf("CONT_CPF", "CPF do Responsável:").into(edContCpf),
                          text("CONT_CRC", "CRC do Responsável:", 11).width(130).into(edContCrc),
                          text("CONT_NOME", "Nome do Responsável:", 40).into(edContNome),
                          cnpj("EMP_CNPJ", "CNPJ da Empresa:").into(edEmpCnpj),
                          text("EMP_NOME", "Nome da Empresa:", 60).into(edEmpNome),
                      }),
         Block::frame(" Dados do Assessor de Informática Responsável pela Geração dos Arquivos ", 3,
                      {
                          cpf("INF_CPF", "CPF do Assessor:").into(edInfCpf),
                          text("INF_NOME", "Nome do Assessor:", 40).into(edInfNome),
                          cnpj("INF_CNPJ", "CNPJ da Empresa:").into(edInfCnpj),
                          text("INF_EMPRESA", "Nome da Empresa:", 60).into(edInfEmpresa),
                      })},
        4,
        std::nullopt,
        true};
}

// Gives a new row CODIGO 1, so the row inserted on first show is the one every later load asks
// for.
QVariantMap Responsaveis::defaults() const {
    return {{QStringLiteral("CODIGO"), kResponsiblesRow}};
}

// The first opening on an empty table stores row 1 at once.
void Responsaveis::showEvent(QShowEvent* event) {
    RegisterForm::showEvent(event);
    // m_prepared makes this run once per form, not on every show.
    if (m_prepared)
        return;
    m_prepared = true;
    try {
        // load returns false when there is no row 1. In that case the code falls through and
        // inserts one.
        if (model().load(kResponsiblesRow)) {
            showRow();
            return;
        }
    } catch (const DatabaseError& e) {
        showMessage(errorMessage(e.text()));
        return;
    }
    if (listRows() > 0)
        return; // other rows, but no row 1: nothing to edit
    // The defaults are inserted, and ok() then stores the new row straight away.
    model().insert(defaults());
    ok();
}

} // namespace kavra::app
