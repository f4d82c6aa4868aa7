#include "registers/CadObras.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "registers/OrgaoDAK.h"
#include "widgets/Dialogs.h"
#include "widgets/FormStack.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kavra::app {

namespace {
// The list's " ORGÃO": a work whose organ is missing or not registered is
// marked as the grids mark what is unmapped, so it can be found and mended.
constexpr int kOrganField = 5;
constexpr int kRegisteredOrganField = 6;
class OrganDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool registered = !index.siblingAtColumn(kRegisteredOrganField).data().isNull();
        option->text = workOrganShown(index.data(), registered);
        if (!registered) {
            option->backgroundBrush = QColor(255, 128, 128);
            option->palette.setColor(QPalette::Text, Qt::black);
            option->palette.setColor(QPalette::HighlightedText, Qt::black);
        }
    }
};

// " VALOR" with the mask ###,##0.00, empty when NULL.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale&) const override {
        return value.isNull() ? QString()
                              : QLocale(QLocale::Portuguese, QLocale::Brazil)
                                    .toString(value.toDouble(), 'f', 2);
    }
};
} // namespace

CadObras::CadObras(QWidget* parent, const QSqlDatabase& db)
    : RegisterForm(worksTable(), worksList(),
                   {QStringLiteral(" COD."), QStringLiteral(" INICIO"),
                    QStringLiteral(" DESCRIÇÃO"), QStringLiteral(" VALOR"),
                    QStringLiteral(" ENGENHEIRO"), QStringLiteral(" ORGÃO")},
                   QStringLiteral("::/IDH_Topic2150.htm"), {}, parent, db) {
    setStretchColumn(2);
    setWindowTitle(QStringLiteral(" Arquivo \"OS....OSE\""));
    grid->setItemDelegateForColumn(3, new AmountDelegate(grid));
    grid->setItemDelegateForColumn(kOrganField, new OrganDelegate(grid));
    edCodigo = textEditor(QStringLiteral("CODIGO_OBR"), 9);
    edCodigo->setValidator(new QIntValidator(0, 999999999, edCodigo));
    edCodigo->setMaximumWidth(80);
    edInicio = dateEditor(QStringLiteral("DATA_INI_OBR"));
    rgTipo = radioEditor(QStringLiteral("TIPO_OBR"), QStringLiteral(" Tipo: "),
                         {{QStringLiteral("O"), QStringLiteral("Obras Municipais")},
                          {QStringLiteral("S"), QStringLiteral("Serviço Engenharia")}});
    edPrestacao = dateEditor(QStringLiteral("DATA_PRESTACAO_OBR"));
    edRegistro = textEditor(QStringLiteral("REGISTRO_OBR"), 25);
    edOrgao = textEditor(QStringLiteral("ORGAO_OBR"), 2);
    edOrgao->setMaximumWidth(40);
    btnOrgao = new QPushButton(QStringLiteral("..."), tabCadastro);
    btnOrgao->setAutoDefault(false);
    btnOrgao->setMaximumWidth(30);
    editOnly(btnOrgao);
    pickWithF2(edOrgao, btnOrgao);
    edNomeOrgao = shownColumn(QStringLiteral("NOME_ORG"));
    edNomeOrgao->setPlaceholderText(QStringLiteral("Orgão não informado ou não cadastrado"));
    edDescricao = memoEditor(QStringLiteral("DESCRICAO_OBR"), 510);
    edDescricao->setMaximumHeight(46);
    cboExecucao = codeEditor(QStringLiteral("TIPO_EXEC_OBR"), executionKinds());
    edTermino = dateEditor(QStringLiteral("DATA_TERMINO_OBR"));
    edValor = numberEditor(QStringLiteral("VALOR_OBR"));
    edRegEng = textEditor(QStringLiteral("REG_ENGENHEIRO_OBR"), 15);
    edNomeEng = textEditor(QStringLiteral("NOME_ENGENHEIRO_OBR"), 40);
    edCpfEng = textEditor(QStringLiteral("CPF_ENGENHEIRO_OBR"), 11);
    edInicioEng = dateEditor(QStringLiteral("DATA_INI_ENGENHEIRO_OBR"));
    edCnpjEmp = textEditor(QStringLiteral("CNPJ_EMP_ENGENHEIRO_OBR"), 14);
    edNomeEmp = textEditor(QStringLiteral("NOME_EMP_ENGENHEIRO_OBR"), 60);
    edRegEmp = textEditor(QStringLiteral("REG_EMP_OBR"), 25);
    edFoneEmp = textEditor(QStringLiteral("FONE_EMP_OBR"), 11);
    edEnderecoEmp = textEditor(QStringLiteral("ENDERECO_EMP_OBR"), 225);
    edCepEmp = textEditor(QStringLiteral("CEP_EMP_OBR"), 8);
    edCidadeEmp = textEditor(QStringLiteral("CIDADE_EMP_OBR"), 30);
    edUfEmp = textEditor(QStringLiteral("UF_EMP_OBR"), 2);
    edUfEmp->setMaximumWidth(40);

    auto* title =
        titleLabel(QStringLiteral("Cadastro de Obras Municipais ou Serviços de Engenharia"));

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Código:"), tabCadastro), 0, 0);
    head->addWidget(edCodigo, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Data Início Obra:"), tabCadastro), 0, 2);
    head->addWidget(edInicio, 0, 3);
    head->addWidget(rgTipo, 0, 4, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Data p/ Prestação de Contas:"), tabCadastro), 1, 0,
                    1, 2);
    head->addWidget(edPrestacao, 1, 3);
    head->setColumnStretch(5, 1);

    auto* organ =
        new QGroupBox(QStringLiteral(" Selecione o Orgão pertencente à Obra: "), tabCadastro);
    auto* organRow = new QHBoxLayout(organ);
    organRow->setContentsMargins(6, 2, 6, 2);
    organRow->addWidget(edOrgao);
    organRow->addWidget(btnOrgao);
    organRow->addWidget(edNomeOrgao, 1);

    auto* work = new QFormLayout;
    work->addRow(QStringLiteral("Reg. Obra/Serv. no CREA:"), edRegistro);
    work->addRow(organ);
    work->addRow(QStringLiteral("Descrição da Obra:"), edDescricao);
    auto* execution = new QHBoxLayout;
    execution->addWidget(cboExecucao);
    execution->addWidget(new QLabel(QStringLiteral("Previsão de Término:"), tabCadastro));
    execution->addWidget(edTermino);
    work->addRow(QStringLiteral("Tipo de Execução:"), execution);
    work->addRow(QStringLiteral("Valor da Obra/Serv.:"), edValor);

    auto* inner = new QTabWidget(tabCadastro);
    auto* engineer = new QWidget(inner);
    auto* eng = new QFormLayout(engineer);
    eng->addRow(QStringLiteral("Reg. Engenheiro. no CREA:"), edRegEng);
    eng->addRow(QStringLiteral("Nome do Engenheiro:"), edNomeEng);
    eng->addRow(QStringLiteral("CPF do Engenheiro:"), edCpfEng);
    eng->addRow(QStringLiteral("Data Início de Sua Responsábilidade na Empresa:"), edInicioEng);
    inner->addTab(engineer, QStringLiteral("   Dados do Engenheiro   "));
    auto* firm = new QWidget(inner);
    auto* emp = new QGridLayout(firm);
    auto cell = [&](int row, int col, const QString& label, QWidget* editor, int span = 1) {
        emp->addWidget(new QLabel(label, firm), row, col);
        emp->addWidget(editor, row, col + 1, 1, span);
    };
    cell(0, 0, QStringLiteral("CNPJ da Empresa:"), edCnpjEmp);
    cell(0, 2, QStringLiteral("Reg. no CREA:"), edRegEmp);
    cell(1, 0, QStringLiteral("Nome da Empresa:"), edNomeEmp, 3);
    cell(2, 0, QStringLiteral("Telefone da Empresa:"), edFoneEmp);
    cell(2, 2, QStringLiteral("CEP:"), edCepEmp);
    cell(3, 0, QStringLiteral("Endereço da Empresa:"), edEnderecoEmp, 3);
    cell(4, 0, QStringLiteral("Cidade:"), edCidadeEmp);
    cell(4, 2, QStringLiteral("UF:"), edUfEmp);
    inner->addTab(firm, QStringLiteral("   Dados da Empresa   "));

    auto* layout = new QVBoxLayout(tabCadastro);
    layout->setSpacing(3); // the whole tab fits a 600-pixel screen
    layout->setContentsMargins(6, 4, 6, 4);
    work->setVerticalSpacing(3);
    eng->setVerticalSpacing(3);
    emp->setVerticalSpacing(3);
    layout->addWidget(title);
    layout->addLayout(head);
    layout->addLayout(work);
    layout->addWidget(inner);

    // Tab order as the fields are read: head, work, engineer, firm.
    QWidget* order[] = {edCodigo,  edInicio,      rgTipo,      edPrestacao, edRegistro, edOrgao,
                        btnOrgao,  edDescricao,   cboExecucao, edTermino,   edValor,    edRegEng,
                        edNomeEng, edCpfEng,      edInicioEng, edCnpjEmp,   edNomeEmp,  edRegEmp,
                        edFoneEmp, edEnderecoEmp, edCepEmp,    edCidadeEmp, edUfEmp};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(edOrgao, &QLineEdit::editingFinished, this, &CadObras::orgaoDigitado);
    connect(btnOrgao, &QPushButton::clicked, this, &CadObras::pesquisarOrgao);
    resize(720, 560);
}

QVariantMap CadObras::defaults() const {
    return {{QStringLiteral("CODIGO_OBR"), 0}, {QStringLiteral("TIPO_OBR"), QStringLiteral("O")}};
}

QString CadObras::recordLabel() const {
    // The beginning of a long description is enough to know the work.
    QString description = model().value(QStringLiteral("DESCRICAO_OBR")).toString().simplified();
    if (description.size() > 60)
        description = description.left(57).trimmed() + QStringLiteral("...");
    return QStringLiteral("Obra \"%1 - %2\"")
        .arg(model().value(QStringLiteral("CODIGO_OBR")).toString(), description);
}

void CadObras::orgaoDigitado() {
    const QString typed = edOrgao->text().trimmed();
    if (!editing() || typed.isEmpty())
        return;
    try {
        const QVariant name = firstValue(
            database(),
            Sql(QStringLiteral(
                "SELECT COALESCE(NOME_ORG, '') FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = ")) +
                Sql::param(typed));
        // Not registered: the code stays as typed, without a name, and Ok
        // says why it cannot be stored.
        setColumn(QStringLiteral("ORGAO_OBR"), typed);
        setColumn(QStringLiteral("NOME_ORG"), name.isValid() ? name : QVariant());
    } catch (const DatabaseError& e) {
        showMessage(errorMessage(e.text()));
    }
}

void CadObras::pesquisarOrgao() {
    if (!editing())
        return;
    OrganPicker picker(OrganPicker::Kind::Pesquisa, this, database());
    if (ExibeFormulario(&picker) == QDialog::Accepted && !picker.codigo().isEmpty()) {
        setColumn(QStringLiteral("ORGAO_OBR"), picker.codigo());
        setColumn(QStringLiteral("NOME_ORG"), picker.nome());
    }
    edOrgao->setFocus();
}

} // namespace kavra::app
