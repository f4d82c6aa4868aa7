#pragma once

#include "data/Connection.h"

#include <QDialog>
#include <QSqlDatabase>

class QLineEdit;
class QSqlQueryModel;
class QTableView;

namespace kavra::app {

// TFrmPesCATEC: the economic categories, searched by leading code digits and name.
class PesCATEC : public QDialog {
    Q_OBJECT
public:
    explicit PesCATEC(QWidget* parent = nullptr, const QSqlDatabase& db = Connection::database());
    QLineEdit *edCodigo, *edNome;
    QTableView* grid;
    void pesquisar();
    // CATEC of the current row; empty when there is none.
    QString catec() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSqlDatabase m_db;
    QSqlQueryModel* m_model;
    bool m_shown = false;
};

} // namespace kavra::app
