/*
 * Holds the organ register form and an organ picker dialog. OrgaoDAK builds its tab from a field
 * table, starts a new organ with the code "0", and can copy the data of the organ coded "AA" into
 * the record being edited. OrganPicker lists ORGAO_PRESTACAO in one of two layouts: the FLOrgao
 * kind shows code and name, the other kind shows code, kind, name and CNPJ. codigo and nome read
 * the current grid row from the underlying query model.
 */
#include "registers/OrgaoDAK.h"

#include "data/DatabaseError.h"
#include "registers/ListGrid.h"
#include "registers/RegisterList.h"
#include "widgets/Dialogs.h"
#include "widgets/GridDialog.h"

#include <QComboBox>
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
    // Column 2, the entity name, takes the width left over.
    setStretchColumn(2);
    // Column 1 shows the name that organKinds gives for each stored kind code.
    listCodes(1, organKinds());
    setWindowTitle(QStringLiteral(" Arquivo \"OR....BAS\""));
    build(fieldTable());
    resize(640, 520);
}

// The " Cadastro " tab: each field's column, label, editor and place.
FieldTable OrgaoDAK::fieldTable() {
    // Notes in a smaller type, wrapped to the field's width.
    auto small = [](const char* text) {
        // note takes a factory that is called with the tab as the label's parent.
        return note([text](QWidget* tab) {
            auto* l = new QLabel(QString::fromUtf8(text), tab);
            l->setWordWrap(true);
            QFont f = l->font();
            // 90% of the label's usual point size.
            f.setPointSizeF(f.pointSizeF() * 0.9);
            l->setFont(f);
            return l;
        });
    };
    return {
        "",
        {Block::form({
            text("CODIGO_ORG", "Código:", 2).width(50).into(edCodigo),
            small("(preencha com 0 (zero) para que o sistema crei um número sequencial para o "
                  "Orgão)"),
            small("Orgão \"Prefeitura\" deve ter o Código \"AA\""),
            text("CODIGO_MUN_ORG", "Cod. Município:", 9).onlyDigits().width(90).into(edMunicipio),
            code("TIPO_ORG", "Tipo de Entidade:", organKinds()).into(cboTipo),
            text("NOME_ORG", "Nome do Orgão:", 80).into(edNome),
            text("CNPJ_ORG", "CNPJ do Orgão:", 14).width(160).into(edCnpj),
            text("ENDERECO_ORG", "Endereço do Orgão:", 255).into(edEndereco),
            text("CEP_ORG", "CEP do Orgão:", 8).width(100).into(edCep),
            text("FONE_ORG", "Fone do Orgão:", 11).width(130).into(edFone),
            text("FAX_ORG", "Fax do Orgão:", 11).width(130).into(edFax),
            text("EMAIL_ORG", "Email do Orgão:", 50).into(edEmail),
            button("I&mportar dados do Orgão Prefeitura")
                .onClick([this] { importarPrefeitura(); })
                .into(btnImportar),
        })}};
}

QVariantMap OrgaoDAK::defaults() const {
    // Zero is the value that, by the form's note, asks for a sequential number.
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
    // Outside editing, the button does nothing.
    if (!editing())
        return;
    std::optional<QVariantMap> townHall;
    try {
        // townHallData may throw DatabaseError; an empty result means, by the message below, that
        // no organ has the code "AA".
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
    // Only the columns in the town hall's map are overwritten.
    for (auto it = townHall->cbegin(); it != townHall->cend(); ++it)
        setColumn(it.key(), it.value());
}

OrganPicker::OrganPicker(Kind kind, QWidget* parent, const QSqlDatabase& db) : QDialog(parent) {
    // The kind decides the query, headers, title, layout and size throughout the constructor.
    const bool fl = kind == Kind::FLOrgao;
    setWindowTitle(fl ? QStringLiteral("D A K - Orgãos") : QStringLiteral("Pesquisa de Empresas"));
    // organs also sets m_model, which the lines below use, so it must run first.
    QAbstractItemModel* shown = organs(fl, db);
    grid = new QTableView(this);
    setUpListGrid(grid, shown);
    // Codes as wide as they need, the name the rest.
    grid->resizeColumnsToContents();
    // The name is column 1 in the two-column layout and column 2 (ENTIDADE) in the four-column
    // one.
    const int name = fl ? 1 : 2;
    // Guards the resize mode when the query returned fewer columns.
    if (m_model->columnCount() > name)
        grid->horizontalHeader()->setSectionResizeMode(name, QHeaderView::Stretch);
    // The first row is selected so that codigo and nome give a value without a click.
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
        layout->addWidget(
            boldLabel(QStringLiteral("SELECIONE OS ORGÃOS CADASTRADOS PRA PRESTAÇÃO"), this));
        layout->addWidget(lblStatus);
    } else {
        // The four-column layout has no status line.
        lblStatus->hide();
    }
    layout->addWidget(grid, 1);
    layout->addLayout(buttonRow({}, {ok, back}));
    if (fl)
        layout->addWidget(countBar(rows(), this));
    if (m_model->lastError().isValid())
        lblStatus->setText(m_model->lastError().text());
    resize(fl ? 520 : 680, 400);
}

// Every organ, read at once; the kind read beside its code, rows in the
// statement's order.
QAbstractItemModel* OrganPicker::organs(bool fl, const QSqlDatabase& db) {
    m_model = new QSqlQueryModel(this);
    m_model->setQuery(fl ? QStringLiteral("SELECT CODIGO_ORG, NOME_ORG FROM ORGAO_PRESTACAO")
                         : QStringLiteral("SELECT CODIGO_ORG, TIPO_ORG, NOME_ORG, CNPJ_ORG FROM "
                                          "ORGAO_PRESTACAO"),
                      db);
    // Every row is fetched at once, so rowCount is the full count that the count bar shows.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    const QStringList headers =
        fl ? QStringList{QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO")}
           : QStringList{QStringLiteral(" COD."), QStringLiteral(" TIPO"),
                         QStringLiteral(" ENTIDADE "), QStringLiteral(" CNPJ ")};
    for (int i = 0; i < headers.size(); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, headers[i]);
    // field reads m_model at the grid's row number, so the two match only while this proxy keeps
    // the source's row order.
    auto* shown = new RegisterListModel(this);
    shown->setSourceModel(m_model);
    if (!fl)
        shown->setCodes(1, organKinds());
    return shown;
}

int OrganPicker::rows() const {
    return m_model->rowCount();
}

QString OrganPicker::field(const QString& column) const {
    // With no current cell the row is -1, and both codigo and nome are empty.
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
