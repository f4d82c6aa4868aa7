/*
 * Declares the responsibles form. Its public editor pointers are filled by the field table's
 * into() calls. It also declares the defaults and show-event overrides, and a flag that keeps the
 * first-show setup from running again.
 */
#pragma once

#include "registers/RegisterForm.h"

#include <QLineEdit>

namespace kavra::app {

// TfrmResponsaveis: the people answerable for the delivery, in the single row 1.
class Responsaveis : public RegisterForm {
    Q_OBJECT
public:
    explicit Responsaveis(QWidget* parent = nullptr,
                          const QSqlDatabase& db = Connection::database());
    QLineEdit *edGestorCpf, *edGestorNome, *edContCpf, *edContCrc, *edContNome, *edEmpCnpj,
        *edEmpNome, *edInfCpf, *edInfNome, *edInfCnpj, *edInfEmpresa;
    QComboBox* cboGestorCargo;

protected:
    QVariantMap defaults() const override;
    void showEvent(QShowEvent* event) override;

private:
    FieldTable fieldTable();
    bool m_prepared = false;
};

} // namespace kavra::app
