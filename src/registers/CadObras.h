#pragma once

#include "registers/RegisterForm.h"

#include <QLineEdit>

namespace kavra::app {

// TFrmCadObras: municipal works and engineering services.
class CadObras : public RegisterForm {
    Q_OBJECT
public:
    explicit CadObras(QWidget* parent = nullptr, const QSqlDatabase& db = Connection::database());
    QLineEdit *edCodigo, *edInicio, *edPrestacao, *edRegistro, *edOrgao, *edNomeOrgao, *edTermino,
        *edValor, *edRegEng, *edNomeEng, *edCpfEng, *edInicioEng, *edCnpjEmp, *edNomeEmp, *edRegEmp,
        *edFoneEmp, *edEnderecoEmp, *edCepEmp, *edCidadeEmp, *edUfEmp;
    QPlainTextEdit* edDescricao;
    QComboBox* cboExecucao;
    QWidget* rgTipo;
    QPushButton* btnOrgao;
    // The organ typed: found, its code and name are taken; not found, nothing changes.
    void orgaoDigitado();
    void pesquisarOrgao();

protected:
    QVariantMap defaults() const override;
    QString recordLabel() const override;

private:
    FieldTable fieldTable();
};

} // namespace kavra::app
