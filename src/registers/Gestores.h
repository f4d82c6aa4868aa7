#pragma once

#include "registers/RegisterForm.h"

#include <QLineEdit>

namespace kavra::app {

// TfrmGestores: the managers of each entity, one row per person and role.
class Gestores : public RegisterForm {
    Q_OBJECT
public:
    explicit Gestores(QWidget* parent = nullptr, const QSqlDatabase& db = Connection::database());
    QLineEdit *edCodigo, *edEmpresa, *edNomeEmpresa, *edCpf, *edNome, *edNomeacao, *edInicio,
        *edFim;
    QComboBox *cboIngresso, *cboVinculo, *cboCargo, *cboTipo;
    QPushButton* btnEmpresa;
    // The entity typed: found, its name; not found, both cleared and the user told.
    void empresaDigitada();
    void pesquisarEmpresa();

protected:
    QVariantMap defaults() const override;
    QString recordLabel() const override;

private:
    FieldTable fieldTable();
};

} // namespace kavra::app
