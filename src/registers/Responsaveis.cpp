#include "registers/Responsaveis.h"

#include "data/DatabaseError.h"
#include "widgets/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kavra::app {

namespace {
constexpr int kResponsiblesRow = 1;
}

Responsaveis::Responsaveis(QWidget* parent, const QSqlDatabase& db)
    : RegisterForm(responsiblesTable(), responsiblesList(),
                   {QStringLiteral(" CÓDIGO"), QStringLiteral(" NOME GESTOR"),
                    QStringLiteral(" CARGO GESTOR")},
                   QStringLiteral("::/IDH_Topic2000.htm"), {false, false, QStringLiteral("Sai&r")},
                   parent, db) {
    setWindowTitle(QStringLiteral("Arquivo \"RC....CTR\""));
    listCodes(2, posts());
    // The columns are wider than a CPF (11) or a CNPJ (14).
    edGestorCpf = textEditor(QStringLiteral("GESTOR_CPF"), 11);
    edGestorNome = textEditor(QStringLiteral("GESTOR_NOME"), 40);
    cboGestorCargo = codeEditor(QStringLiteral("GESTOR_CARGO"), posts());
    edContCpf = textEditor(QStringLiteral("CONT_CPF"), 11);
    edContCrc = textEditor(QStringLiteral("CONT_CRC"), 11);
    edContNome = textEditor(QStringLiteral("CONT_NOME"), 40);
    edEmpCnpj = textEditor(QStringLiteral("EMP_CNPJ"), 14);
    edEmpNome = textEditor(QStringLiteral("EMP_NOME"), 60);
    edInfCpf = textEditor(QStringLiteral("INF_CPF"), 11);
    edInfNome = textEditor(QStringLiteral("INF_NOME"), 40);
    edInfCnpj = textEditor(QStringLiteral("INF_CNPJ"), 14);
    edInfEmpresa = textEditor(QStringLiteral("INF_EMPRESA"), 60);
    for (QLineEdit* e : {edGestorCpf, edContCpf, edContCrc, edInfCpf})
        e->setMaximumWidth(130);
    for (QLineEdit* e : {edEmpCnpj, edInfCnpj})
        e->setMaximumWidth(160);

    auto frame = [this](const QString& title,
                        std::initializer_list<std::pair<const char*, QWidget*>> rows) {
        auto* box = new QGroupBox(title, tabCadastro);
        auto* form = new QFormLayout(box);
        form->setVerticalSpacing(3);
        for (const auto& [label, editor] : rows)
            form->addRow(QString::fromUtf8(label), editor);
        return box;
    };
    auto* title =
        titleLabel(QStringLiteral("Cadastro de Responsáveis pela Geração do Arquivo para o D A K"));
    auto* layout = new QVBoxLayout(tabCadastro);
    layout->setSpacing(4);
    layout->addWidget(title);
    layout->addWidget(
        frame(QStringLiteral(" Dados do Gestor Responsável pela Geração dos Arquivos "),
              {{"CPF do Gestor:", edGestorCpf},
               {"Nome do Gestor:", edGestorNome},
               {"Tipo de Cargo:", cboGestorCargo}}));
    layout->addWidget(
        frame(QStringLiteral(" Dados dos Responsáveis pelos Registros Contábeis Remetidos "),
              {{"CPF do Responsável:", edContCpf},
               {"CRC do Responsável:", edContCrc},
               {"Nome do Responsável:", edContNome},
               {"CNPJ da Empresa:", edEmpCnpj},
               {"Nome da Empresa:", edEmpNome}}));
    layout->addWidget(frame(
        QStringLiteral(" Dados do Assessor de Informática Responsável pela Geração dos Arquivos "),
        {{"CPF do Assessor:", edInfCpf},
         {"Nome do Assessor:", edInfNome},
         {"CNPJ da Empresa:", edInfCnpj},
         {"Nome da Empresa:", edInfEmpresa}}));
    layout->addStretch();

    // Whatever line is chosen, the form edits row 1.
    disconnect(grid, nullptr, this, nullptr);
    connect(grid, &QTableView::doubleClicked, this, [this] {
        if (editing() || listRows() == 0)
            return;
        try {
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

QVariantMap Responsaveis::defaults() const {
    return {{QStringLiteral("CODIGO"), kResponsiblesRow}};
}

// The first opening on an empty table stores row 1 at once.
void Responsaveis::showEvent(QShowEvent* event) {
    RegisterForm::showEvent(event);
    if (m_prepared)
        return;
    m_prepared = true;
    try {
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
    model().insert(defaults());
    ok();
}

} // namespace kavra::app
