/*
 * Register form for municipal works and engineering services. The constructor passes the base form
 * the list's column headings and help topic, installs the value and organ delegates on the list
 * grid, then builds the edit tab from fieldTable(). The organ can be typed, in which case
 * orgaoDigitado() looks up its name in ORGAO_PRESTACAO, or chosen through OrganPicker in
 * pesquisarOrgao(). Either way, ORGAO_OBR and NOME_ORG are written to the record, and only while
 * the record is being edited. In the list, a row whose organ is not registered is painted red.
 */
#include "registers/CadObras.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "registers/OrgaoDAK.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace kavra::app {

namespace {
// The list's " ORGÃO": a work whose organ is missing or not registered is
// marked as the grids mark what is unmapped, so it can be found and mended.
constexpr int kOrganField = 5;
// Column 6 of the list's rows has no heading among the six passed to RegisterForm; the delegate
// reads it only to test whether it is NULL.
constexpr int kRegisteredOrganField = 6;
class OrganDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Overrides the style option rather than the paint, so the base delegate still draws the row
    // with the text and colours changed here.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Reads column 6 of the same row; NULL there means the list found no registered organ for
        // the work.
        const bool registered = !index.siblingAtColumn(kRegisteredOrganField).data().isNull();
        option->text = workOrganShown(index.data(), registered);
        if (!registered) {
            option->backgroundBrush = QColor(255, 128, 128);
            // The text is forced black for both the normal and the highlighted state, so it stays
            // readable over the red background.
            option->palette.setColor(QPalette::Text, Qt::black);
            option->palette.setColor(QPalette::HighlightedText, Qt::black);
        }
    }
};

// " VALOR" with the mask ###,##0.00, empty when NULL.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Ignores the view's locale and always uses Brazilian Portuguese with two decimals, so 1234.5
    // is shown as "1.234,50".
    QString displayText(const QVariant& value, const QLocale&) const override {
        return value.isNull() ? QString()
                              : QLocale(QLocale::Portuguese, QLocale::Brazil)
                                    .toString(value.toDouble(), 'f', 2);
    }
};
} // namespace

// The base form receives the table, the list, the six headings, the help topic and an empty fourth
// argument.
CadObras::CadObras(QWidget* parent, const QSqlDatabase& db)
    : RegisterForm(worksTable(), worksList(),
                   {QStringLiteral(" COD."), QStringLiteral(" INICIO"),
                    QStringLiteral(" DESCRIÇÃO"), QStringLiteral(" VALOR"),
                    QStringLiteral(" ENGENHEIRO"), QStringLiteral(" ORGÃO")},
                   QStringLiteral("::/IDH_Topic2150.htm"), {}, parent, db) {
    // Column 2 is " DESCRIÇÃO", the one that takes the spare width.
    setStretchColumn(2);
    setWindowTitle(QStringLiteral(" Arquivo \"OS....OSE\""));
    // Column 3 is " VALOR". Both delegates are parented to the grid, which owns and deletes them.
    grid->setItemDelegateForColumn(3, new AmountDelegate(grid));
    grid->setItemDelegateForColumn(kOrganField, new OrganDelegate(grid));
    // The edit-widget members (edCodigo, edOrgao and the rest) are assigned through the into()
    // calls in fieldTable(), so they must not be used before build() returns.
    build(fieldTable());
    resize(720, 560);
}

// The " Cadastro " tab: each field's column, label, editor and place.
FieldTable CadObras::fieldTable() {
    // The picker's click and typed handlers capture this, so they are valid only while the form
    // lives. NOME_ORG is a read-only display placed beside the organ picker; only the two handlers
    // change it.
    return {
        "Cadastro de Obras Municipais ou Serviços de Engenharia",
        {Block::grid(
             5,
             {
                 text("CODIGO_OBR", "Código:", 9).onlyDigits().width(80).cell(0, 0).into(edCodigo),
                 date("DATA_INI_OBR", "Data Início Obra:").cell(0, 2).into(edInicio),
                 radio("TIPO_OBR", " Tipo: ", workKinds())
                     .cells(std::nullopt, {0, 4, 2, 1})
                     .into(rgTipo),
                 date("DATA_PRESTACAO_OBR", "Data p/ Prestação de Contas:")
                     .cells(Cell{1, 0, 1, 2}, {1, 3})
                     .into(edPrestacao),
             }),
         Block::form(
             {
                 text("REGISTRO_OBR", "Reg. Obra/Serv. no CREA:", 25).into(edRegistro),
                 picker("ORGAO_OBR", "", 2)
                     .width(40)
                     .framed(" Selecione o Orgão pertencente à Obra: ")
                     .onClick([this] { pesquisarOrgao(); })
                     .onTyped([this] { orgaoDigitado(); })
                     .into(edOrgao)
                     .buttonInto(btnOrgao),
                 shown("NOME_ORG")
                     .hint("Orgão não informado ou não cadastrado")
                     .besidePrevious()
                     .into(edNomeOrgao),
                 memo("DESCRICAO_OBR", "Descrição da Obra:", 510).height(46).into(edDescricao),
                 code("TIPO_EXEC_OBR", "Tipo de Execução:", executionKinds()).into(cboExecucao),
                 date("DATA_TERMINO_OBR", "Previsão de Término:").besidePrevious().into(edTermino),
                 number("VALOR_OBR", "Valor da Obra/Serv.:").into(edValor),
             },
             3),
         Block::page(
             "   Dados do Engenheiro   ", Block::Shape::Form, 3,
             {
                 text("REG_ENGENHEIRO_OBR", "Reg. Engenheiro. no CREA:", 15).into(edRegEng),
                 text("NOME_ENGENHEIRO_OBR", "Nome do Engenheiro:", 40).into(edNomeEng),
                 text("CPF_ENGENHEIRO_OBR", "CPF do Engenheiro:", 11).into(edCpfEng),
                 date("DATA_INI_ENGENHEIRO_OBR", "Data Início de Sua Responsábilidade na Empresa:")
                     .into(edInicioEng),
             }),
         Block::page(
             "   Dados da Empresa   ", Block::Shape::Grid, 3,
             {
                 text("CNPJ_EMP_ENGENHEIRO_OBR", "CNPJ da Empresa:", 14).cell(0, 0).into(edCnpjEmp),
                 text("NOME_EMP_ENGENHEIRO_OBR", "Nome da Empresa:", 60)
                     .cell(1, 0, 3)
                     .into(edNomeEmp),
                 text("REG_EMP_OBR", "Reg. no CREA:", 25).cell(0, 2).into(edRegEmp),
                 text("FONE_EMP_OBR", "Telefone da Empresa:", 11).cell(2, 0).into(edFoneEmp),
                 text("ENDERECO_EMP_OBR", "Endereço da Empresa:", 225)
                     .cell(3, 0, 3)
                     .into(edEnderecoEmp),
                 text("CEP_EMP_OBR", "CEP:", 8).cell(2, 2).into(edCepEmp),
                 text("CIDADE_EMP_OBR", "Cidade:", 30).cell(4, 0).into(edCidadeEmp),
                 text("UF_EMP_OBR", "UF:", 2).width(40).cell(4, 2).into(edUfEmp),
             })},
        3,
        QMargins(6, 4, 6, 4)}; // the whole tab fits a 600-pixel screen
}

// A new record starts with code 0 and TIPO_OBR "O".
QVariantMap CadObras::defaults() const {
    return {{QStringLiteral("CODIGO_OBR"), 0}, {QStringLiteral("TIPO_OBR"), QStringLiteral("O")}};
}

// Produces, for example, Obra "12 - Construção da escola..." for code 12.
QString CadObras::recordLabel() const {
    // The beginning of a long description is enough to know the work.
    QString description = model().value(QStringLiteral("DESCRICAO_OBR")).toString().simplified();
    // A 70-character description is cut to its first 57 characters, blanks at the end are removed,
    // and "..." is added, so the result is at most 60 characters.
    if (description.size() > 60)
        description = description.left(57).trimmed() + QStringLiteral("...");
    return QStringLiteral("Obra \"%1 - %2\"")
        .arg(model().value(QStringLiteral("CODIGO_OBR")).toString(), description);
}

// Does nothing outside edit mode or when the field is blank.
void CadObras::orgaoDigitado() {
    const QString typed = edOrgao->text().trimmed();
    if (!editing() || typed.isEmpty())
        return;
    try {
        // COALESCE turns a registered organ with a NULL name into '', which is still a valid
        // value. An invalid QVariant is therefore left only when no organ row matched.
        const QVariant name = firstValue(
            database(),
            Sql(QStringLiteral(
                "SELECT COALESCE(NOME_ORG, '') FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = ")) +
                Sql::param(typed));
        // Not registered: the code stays as typed, without a name, and Ok
        // says why it cannot be stored.
        setColumn(QStringLiteral("ORGAO_OBR"), typed);
        // Both columns are set whether or not the code was found: the typed code, and either the
        // name or NULL.
        setColumn(QStringLiteral("NOME_ORG"), name.isValid() ? name : QVariant());
    } catch (const DatabaseError& e) {
        // A database error becomes a message box instead of propagating out of the edit handler;
        // in that case neither column is set.
        showMessage(errorMessage(e.text()));
    }
}

// Does nothing outside edit mode. The picker runs modally on this form's database.
void CadObras::pesquisarOrgao() {
    if (!editing())
        return;
    OrganPicker picker(OrganPicker::Kind::Pesquisa, this, database());
    // A cancelled picker, or one with no code chosen, leaves the record unchanged. Focus returns
    // to the organ field in both cases.
    if (ExibeFormulario(&picker) == QDialog::Accepted && !picker.codigo().isEmpty()) {
        setColumn(QStringLiteral("ORGAO_OBR"), picker.codigo());
        setColumn(QStringLiteral("NOME_ORG"), picker.nome());
    }
    edOrgao->setFocus();
}

} // namespace kavra::app
