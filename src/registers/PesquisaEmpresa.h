#pragma once

#include <QDialog>

class QSqlQueryModel;
class QTableView;

namespace kavra::app {

// TFrmPesquisaEmpresa: the accounting entities with the municipality code of
// their organ, to pick one.
class PesquisaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit PesquisaEmpresa(QWidget* parent = nullptr);

    bool hasCurrent() const;
    QString empresa() const;
    QString nome() const;
    QString codigoMunicipio() const;
    QTableView* grid() const { return m_grid; }

private:
    QString field(int column) const;
    QSqlQueryModel* m_model;
    QTableView* m_grid;
};

} // namespace kavra::app
