#include "registers/Gestores.h"

#include "data/DatabaseError.h"
#include "registers/EntityLookup.h"
#include "registers/PesquisaEmpresa.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kavra::app {

Gestores::Gestores(QWidget* parent, const QSqlDatabase& db)
    : RegisterForm(managersTable(), managersList(),
                   {QStringLiteral(" CÓDIGO"), QStringLiteral(" NOME"),
                    QStringLiteral(" DT INÍCIO"), QStringLiteral(" DT FIM"),
                    QStringLiteral(" TIPO")},
                   QStringLiteral("::/IDH_Topic1990.htm"), {}, parent, db) {
    setWindowTitle(QStringLiteral("Arquivo \"GE....BAS\""));
    listCodes(4, managerRoles());
    edCodigo = shownColumn(QStringLiteral("CODIGO"));
    edCodigo->setMaximumWidth(80);
    edEmpresa = textEditor(QStringLiteral("EMPRESA"), 9);
    edEmpresa->setValidator(new QIntValidator(0, 999999999, edEmpresa));
    edEmpresa->setMaximumWidth(80);
    btnEmpresa = new QPushButton(QStringLiteral("..."), tabCadastro);
    btnEmpresa->setAutoDefault(false);
    btnEmpresa->setMaximumWidth(30);
    editOnly(btnEmpresa);
    pickWithF2(edEmpresa, btnEmpresa);
    edNomeEmpresa = shownColumn(QStringLiteral("NOME_1"));
    edCpf = textEditor(QStringLiteral("CPF"), 11);
    edCpf->setMaximumWidth(130);
    edNome = textEditor(QStringLiteral("NOME"), 40);
    cboIngresso = codeEditor(QStringLiteral("INGRESSO"), entryForms());
    cboVinculo = codeEditor(QStringLiteral("VINCULO"), bonds());
    edNomeacao = textEditor(QStringLiteral("NOMEACAO"), 10);
    edNomeacao->setMaximumWidth(130);
    edInicio = dateEditor(QStringLiteral("DT_INICIO"));
    edFim = dateEditor(QStringLiteral("DT_FIM"));
    cboCargo = codeEditor(QStringLiteral("CARGO"), posts());
    cboTipo = codeEditor(QStringLiteral("TIPO"), managerRoles());

    auto* title = titleLabel(QStringLiteral("Cadastro de Gestores para o D A K"));
    auto* entity = new QHBoxLayout;
    entity->addWidget(edEmpresa);
    entity->addWidget(btnEmpresa);
    entity->addWidget(edNomeEmpresa, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(edInicio);
    dates->addWidget(new QLabel(QStringLiteral("Data Fim:"), tabCadastro));
    dates->addWidget(edFim);
    dates->addStretch();
    auto* form = new QFormLayout(tabCadastro);
    form->addRow(title);
    form->addRow(QStringLiteral("Código:"), edCodigo);
    form->addRow(QStringLiteral("Entidade:"), entity);
    form->addRow(QStringLiteral("CPF do Gestor:"), edCpf);
    form->addRow(QStringLiteral("Nome do Gestor:"), edNome);
    // The longest label wraps, leaving its width to the entity's name.
    auto* ingresso =
        new QLabel(QStringLiteral("Forma de Ingresso no Serviço Público Municipal:"), tabCadastro);
    ingresso->setWordWrap(true);
    form->addRow(ingresso, cboIngresso);
    form->addRow(QStringLiteral("Vinculo com o Orgão Público:"), cboVinculo);
    form->addRow(QStringLiteral("Nomeação ou Posse:"), edNomeacao);
    form->addRow(QStringLiteral("Data Início:"), dates);
    form->addRow(QStringLiteral("Tipo de Cargo:"), cboCargo);
    form->addRow(QStringLiteral("Vincular ao Cargo:"), cboTipo);
    QStringList roles;
    for (const auto& role : managerRoles())
        roles << QStringLiteral("   ° ") + role.second;
    form->addRow(new QLabel(QStringLiteral("Será Necessário Cadastrar um Responsável para Cada "
                                           "Cargo:\n") +
                                roles.join(QLatin1Char('\n')),
                            tabCadastro));

    connect(edEmpresa, &QLineEdit::editingFinished, this, &Gestores::empresaDigitada);
    connect(btnEmpresa, &QPushButton::clicked, this, &Gestores::pesquisarEmpresa);
    resize(680, 540);
}

QVariantMap Gestores::defaults() const {
    return {{QStringLiteral("CODIGO"), 0}};
}

QString Gestores::recordLabel() const {
    return QStringLiteral("Gestor \"%1 - %2\"")
        .arg(model().value(QStringLiteral("CODIGO")).toString(),
             model().value(QStringLiteral("NOME")).toString().trimmed());
}

void Gestores::empresaDigitada() {
    const QString typed = edEmpresa->text().trimmed();
    if (!editing() || typed.isEmpty())
        return;
    std::optional<QString> name;
    try {
        name = entityName(database(), typed);
    } catch (const DatabaseError& e) {
        showMessage(errorMessage(e.text()));
        return;
    }
    if (name) {
        setColumn(QStringLiteral("EMPRESA"), typed.toLongLong());
        setColumn(QStringLiteral("NOME_1"), *name);
        return;
    }
    setColumn(QStringLiteral("EMPRESA"), QVariant());
    setColumn(QStringLiteral("NOME_1"), QVariant());
    showMessage(attention(QStringLiteral("Código Não Localizado..."), MessageIcon::Warning));
}

void Gestores::pesquisarEmpresa() {
    if (!editing())
        return;
    PesquisaEmpresa search(this, database());
    const bool chosen = ExibeFormulario(&search) == QDialog::Accepted && search.hasCurrent();
    setColumn(QStringLiteral("EMPRESA"), chosen ? QVariant(search.empresa()) : QVariant());
    setColumn(QStringLiteral("NOME_1"), chosen ? QVariant(search.nome()) : QVariant());
    edEmpresa->setFocus();
}

} // namespace kavra::app
