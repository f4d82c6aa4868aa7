/*
 * Register form for the managers of each entity, whose " Cadastro " tab is described by fieldTable
 * and built by RegisterForm::build. The list's TIPO column is given the role codes through
 * listCodes. The entity is set either by typing its code, looked up with entityName when the field
 * is left, or by choosing it in PesquisaEmpresa. Both ways write the EMPRESA and NOME_1 columns
 * through setColumn, and both do nothing outside edit mode.
 */
#include "registers/Gestores.h"

#include "data/DatabaseError.h"
#include "registers/EntityLookup.h"
#include "registers/PesquisaEmpresa.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"

#include <QComboBox>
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
    // Column 4, TIPO, is given the role codes and their texts.
    listCodes(4, managerRoles());
    // Built here because the fields' callbacks and into slots refer to this form's members.
    build(fieldTable());

    resize(680, 540);
}

// The " Cadastro " tab: each field's column, label, editor and place.
FieldTable Gestores::fieldTable() {
    // One Tab form block with default spacing, so build lays it straight on the tab with this
    // title as its first row.
    return {"Cadastro de Gestores para o D A K",
            {Block::form({
                shown("CODIGO", "Código:").width(80).into(edCodigo),
                picker("EMPRESA", "Entidade:", 9)
                    .onlyDigits()
                    .width(80)
                    .onClick([this] { pesquisarEmpresa(); })
                    .onTyped([this] { empresaDigitada(); })
                    .into(edEmpresa)
                    .buttonInto(btnEmpresa),
                shown("NOME_1").besidePrevious().into(edNomeEmpresa),
                text("CPF", "CPF do Gestor:", 11).width(130).into(edCpf),
                text("NOME", "Nome do Gestor:", 40).into(edNome),
                // The longest label wraps, leaving its width to the entity's name.
                code("INGRESSO", "Forma de Ingresso no Serviço Público Municipal:", entryForms())
                    .wrapped()
                    .into(cboIngresso),
                code("VINCULO", "Vinculo com o Orgão Público:", bonds()).into(cboVinculo),
                text("NOMEACAO", "Nomeação ou Posse:", 10).width(130).into(edNomeacao),
                date("DT_INICIO", "Data Início:").into(edInicio),
                date("DT_FIM", "Data Fim:").besidePrevious().thenSpace().into(edFim),
                code("CARGO", "Tipo de Cargo:", posts()).into(cboCargo),
                code("TIPO", "Vincular ao Cargo:", managerRoles()).into(cboTipo),
                note([](QWidget* tab) {
                    // The note lists the same managerRoles as the TIPO drop-down, so both follow
                    // that one list.
                    QStringList roles;
                    for (const auto& role : managerRoles())
                        roles << QStringLiteral("   ° ") + role.second;
                    return new QLabel(QStringLiteral("Será Necessário Cadastrar um Responsável "
                                                     "para Cada Cargo:\n") +
                                          roles.join(QLatin1Char('\n')),
                                      tab);
                }).across(),
            })}};
}

QVariantMap Gestores::defaults() const {
    // A new record starts with CODIGO 0.
    return {{QStringLiteral("CODIGO"), 0}};
}

QString Gestores::recordLabel() const {
    return QStringLiteral("Gestor \"%1 - %2\"")
        .arg(model().value(QStringLiteral("CODIGO")).toString(),
             model().value(QStringLiteral("NOME")).toString().trimmed());
}

void Gestores::empresaDigitada() {
    const QString typed = edEmpresa->text().trimmed();
    // Outside edit mode, or with nothing typed, the columns are left untouched.
    if (!editing() || typed.isEmpty())
        return;
    std::optional<QString> name;
    try {
        name = entityName(database(), typed);
    } catch (const DatabaseError& e) {
        // On a database error the columns keep their values and the user sees the error.
        showMessage(errorMessage(e.text()));
        return;
    }
    if (name) {
        // The entity field accepts only digits, so the code is stored as a number.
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
    // A cancelled search or a search with no current row clears both columns, as an unknown typed
    // code does.
    const bool chosen = ExibeFormulario(&search) == QDialog::Accepted && search.hasCurrent();
    setColumn(QStringLiteral("EMPRESA"), chosen ? QVariant(search.empresa()) : QVariant());
    setColumn(QStringLiteral("NOME_1"), chosen ? QVariant(search.nome()) : QVariant());
    edEmpresa->setFocus();
}

} // namespace kavra::app
