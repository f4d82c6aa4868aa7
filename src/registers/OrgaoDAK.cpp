#include "registers/OrgaoDAK.h"

#include "data/DatabaseError.h"
#include "registers/ListGrid.h"
#include "registers/RegisterList.h"
#include "widgets/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace kavra::app {

OrgaoDAK::OrgaoDAK(QWidget* parent, const QSqlDatabase& db)
    : RegisterForm(organsTable(), organsList(),
                   {QStringLiteral(" COD."), QStringLiteral(" TIPO"), QStringLiteral(" ENTIDADE "),
                    QStringLiteral(" CNPJ ")},
                   QStringLiteral("::/IDH_Topic1980.htm"), {}, parent, db) {
    setStretchColumn(2);
    listCodes(1, organKinds());
    setWindowTitle(QStringLiteral(" Arquivo \"OR....BAS\""));
    edCodigo = textEditor(QStringLiteral("CODIGO_ORG"), 2);
    edCodigo->setMaximumWidth(50);
    edMunicipio = textEditor(QStringLiteral("CODIGO_MUN_ORG"), 9);
    edMunicipio->setValidator(new QIntValidator(0, 999999999, edMunicipio));
    edMunicipio->setMaximumWidth(90);
    cboTipo = codeEditor(QStringLiteral("TIPO_ORG"), organKinds());
    edNome = textEditor(QStringLiteral("NOME_ORG"), 80);
    edCnpj = textEditor(QStringLiteral("CNPJ_ORG"), 14);
    edCnpj->setMaximumWidth(160);
    edEndereco = textEditor(QStringLiteral("ENDERECO_ORG"), 255);
    edCep = textEditor(QStringLiteral("CEP_ORG"), 8);
    edCep->setMaximumWidth(100);
    edFone = textEditor(QStringLiteral("FONE_ORG"), 11);
    edFone->setMaximumWidth(130);
    edFax = textEditor(QStringLiteral("FAX_ORG"), 11);
    edFax->setMaximumWidth(130);
    edEmail = textEditor(QStringLiteral("EMAIL_ORG"), 50);
    btnImportar =
        new QPushButton(QStringLiteral("I&mportar dados do Orgão Prefeitura"), tabCadastro);
    btnImportar->setAutoDefault(false);
    editOnly(btnImportar);
    connect(btnImportar, &QPushButton::clicked, this, &OrgaoDAK::importarPrefeitura);

    auto note = [this](const QString& text) {
        auto* l = new QLabel(text, tabCadastro);
        l->setWordWrap(true);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.9);
        l->setFont(f);
        return l;
    };
    auto* form = new QFormLayout(tabCadastro);
    form->addRow(QStringLiteral("Código:"), edCodigo);
    form->addRow(QString(), note(QStringLiteral("(preencha com 0 (zero) para que o sistema crei um "
                                                "número sequencial para o Orgão)")));
    form->addRow(QString(), note(QStringLiteral("Orgão \"Prefeitura\" deve ter o Código \"AA\"")));
    form->addRow(QStringLiteral("Cod. Município:"), edMunicipio);
    form->addRow(QStringLiteral("Tipo de Entidade:"), cboTipo);
    form->addRow(QStringLiteral("Nome do Orgão:"), edNome);
    form->addRow(QStringLiteral("CNPJ do Orgão:"), edCnpj);
    form->addRow(QStringLiteral("Endereço do Orgão:"), edEndereco);
    form->addRow(QStringLiteral("CEP do Orgão:"), edCep);
    form->addRow(QStringLiteral("Fone do Orgão:"), edFone);
    form->addRow(QStringLiteral("Fax do Orgão:"), edFax);
    form->addRow(QStringLiteral("Email do Orgão:"), edEmail);
    form->addRow(QString(), btnImportar);
    setTabOrder(edCodigo, edMunicipio);
    setTabOrder(edMunicipio, cboTipo);
    setTabOrder(cboTipo, edNome);
    resize(640, 520);
}

QVariantMap OrgaoDAK::defaults() const {
    return {{QStringLiteral("CODIGO_ORG"), QStringLiteral("0")}};
}

QString OrgaoDAK::recordLabel() const {
    return QStringLiteral("Orgão \"%1 - %2\"")
        .arg(model().value(QStringLiteral("CODIGO_ORG")).toString().trimmed(),
             model().value(QStringLiteral("NOME_ORG")).toString().trimmed());
}

// An organ's code may come from the database: saying it was stored shows it.
void OrgaoDAK::saved() {
    showMessage(attention(QStringLiteral("Alteração Salva Com Sucesso!")));
}

void OrgaoDAK::importarPrefeitura() {
    if (!editing())
        return;
    std::optional<QVariantMap> townHall;
    try {
        townHall = townHallData(database());
    } catch (const DatabaseError& e) {
        showMessage(errorMessage(e.text()));
        return;
    }
    if (!townHall) {
        showMessage(attention(QStringLiteral("Não foi possivel localizar o Orgão \"Prefeitura\", "
                                             "pois não foi localizado nenhum Orgão com o Código "
                                             "\"AA\""),
                              MessageIcon::Warning));
        return;
    }
    collect(); // what was typed elsewhere stays
    for (auto it = townHall->cbegin(); it != townHall->cend(); ++it)
        setColumn(it.key(), it.value());
}

OrganPicker::OrganPicker(Kind kind, QWidget* parent, const QSqlDatabase& db) : QDialog(parent) {
    const bool fl = kind == Kind::FLOrgao;
    setWindowTitle(fl ? QStringLiteral("D A K - Orgãos") : QStringLiteral("Pesquisa de Empresas"));
    m_model = new QSqlQueryModel(this);
    m_model->setQuery(fl ? QStringLiteral("SELECT CODIGO_ORG, NOME_ORG FROM ORGAO_PRESTACAO")
                         : QStringLiteral("SELECT CODIGO_ORG, TIPO_ORG, NOME_ORG, CNPJ_ORG FROM "
                                          "ORGAO_PRESTACAO"),
                      db);
    while (m_model->canFetchMore())
        m_model->fetchMore();
    const QStringList headers =
        fl ? QStringList{QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO")}
           : QStringList{QStringLiteral(" COD."), QStringLiteral(" TIPO"),
                         QStringLiteral(" ENTIDADE "), QStringLiteral(" CNPJ ")};
    for (int i = 0; i < headers.size(); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, headers[i]);
    // The kind read beside its code; rows in the statement's order.
    auto* shown = new RegisterListModel(this);
    shown->setSourceModel(m_model);
    if (!fl)
        shown->setCodes(1, organKinds());
    grid = new QTableView(this);
    setUpListGrid(grid, shown);
    // Codes as wide as they need, the name the rest.
    grid->resizeColumnsToContents();
    const int name = fl ? 1 : 2;
    if (m_model->columnCount() > name)
        grid->horizontalHeader()->setSectionResizeMode(name, QHeaderView::Stretch);
    if (m_model->rowCount() > 0)
        grid->selectRow(0);
    connect(grid, &QTableView::doubleClicked, this, &QDialog::accept);

    auto* ok = new QPushButton(fl ? QStringLiteral("&OK") : QStringLiteral("&Ok"), this);
    ok->setDefault(true);
    auto* back = new QPushButton(QStringLiteral("&Voltar"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    lblStatus = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    if (fl) {
        auto* title =
            new QLabel(QStringLiteral("SELECIONE OS ORGÃOS CADASTRADOS PRA PRESTAÇÃO"), this);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        layout->addWidget(title);
        layout->addWidget(lblStatus);
    } else {
        lblStatus->hide();
    }
    layout->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    if (fl) {
        auto* bar = new QStatusBar(this);
        bar->showMessage(QStringLiteral("%1 Registro Encontrados").arg(rows()));
        layout->addWidget(bar);
    }
    if (m_model->lastError().isValid())
        lblStatus->setText(m_model->lastError().text());
    resize(fl ? 520 : 680, 400);
}

int OrganPicker::rows() const {
    return m_model->rowCount();
}

QString OrganPicker::field(const QString& column) const {
    const int row = grid->currentIndex().row();
    if (row < 0)
        return {};
    return m_model->record(row).value(column).toString().trimmed();
}

QString OrganPicker::codigo() const {
    return field(QStringLiteral("CODIGO_ORG"));
}

QString OrganPicker::nome() const {
    return field(QStringLiteral("NOME_ORG"));
}

} // namespace kavra::app
