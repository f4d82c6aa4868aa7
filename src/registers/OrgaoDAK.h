#pragma once

#include "registers/RegisterForm.h"

#include <QLineEdit>

class QAbstractItemModel;
class QSqlQueryModel;

namespace kavra::app {

// TfrmOrgaoDAK: the organs that render accounts.
class OrgaoDAK : public RegisterForm {
    Q_OBJECT
public:
    explicit OrgaoDAK(QWidget* parent = nullptr, const QSqlDatabase& db = Connection::database());
    QLineEdit *edCodigo, *edMunicipio, *edNome, *edCnpj, *edEndereco, *edCep, *edFone, *edFax,
        *edEmail;
    QComboBox* cboTipo;
    QPushButton* btnImportar;
    // Copies the town hall organ's address and contacts into the row being edited.
    void importarPrefeitura();

protected:
    QVariantMap defaults() const override;
    QString recordLabel() const override;
    void saved() override;

private:
    FieldTable fieldTable();
};

// TFLOrgao and TFrmPesquisaOrgao: a list of the organs to pick one.
class OrganPicker : public QDialog {
    Q_OBJECT
public:
    enum class Kind { FLOrgao, Pesquisa };
    OrganPicker(Kind kind, QWidget* parent = nullptr,
                const QSqlDatabase& db = Connection::database());
    QLabel* lblStatus; // which entity the organ is chosen for (FLOrgao)
    QTableView* grid;
    QString codigo() const;
    QString nome() const;
    int rows() const;

private:
    QAbstractItemModel* organs(bool fl, const QSqlDatabase& db);
    QString field(const QString& column) const;
    QSqlQueryModel* m_model;
};

} // namespace kavra::app
