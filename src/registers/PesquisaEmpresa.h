#pragma once

#include "data/Connection.h"

#include <QDialog>
#include <QSqlDatabase>

class QSqlQueryModel;
class QTableView;

namespace kavra::app {

// TFrmPesquisaEmpresa: the accounting entities with the municipality code of
// their organ, to pick one.
class PesquisaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit PesquisaEmpresa(QWidget* parent = nullptr,
                             const QSqlDatabase& db = Connection::database());
    // Why the list is empty when it could not be read; shown once the form is up.
    QString errorText() const { return m_error; }

    bool hasCurrent() const;
    QString empresa() const;
    QString nome() const;
    QString codigoMunicipio() const;
    QTableView* grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void readCompanies(const QSqlDatabase& db);
    QString field(int column) const;
    QString m_error;
    QSqlQueryModel* m_model;
    QTableView* m_grid;
};

} // namespace kavra::app
