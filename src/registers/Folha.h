#pragma once

#include "data/Connection.h"

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;

namespace kavra {
class RegisterListModel;
}

namespace kavra::app {

// TFrmFolha: the economic categories whose liquidations are payroll, with
// their payroll type. Each pair added or removed is stored at once.
class Folha : public QDialog {
    Q_OBJECT
public:
    explicit Folha(QWidget* parent = nullptr, const QSqlDatabase& db = Connection::database());
    QTableView* grid;
    QLineEdit* edCatec;
    QComboBox* cboTipo;
    QPushButton *btnPesquisar, *btnAdicionar, *btnExcluir, *btnVoltar, *btnAjuda;

    void adicionar();
    void excluir();
    void pesquisarCategoria();
    // Copies a list row into the entry fields.
    void copiarLinha(int row);
    int rows() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGroupBox* entryBox();
    void reread();
    // Makes the pair the current row of the list, reading on as far as it is.
    void selectPair(const QString& catec, const QString& tipo);
    QString listValue(int row, int column) const;

    QSqlDatabase m_db;
    QSqlQueryModel* m_model;
    RegisterListModel* m_list;
    bool m_shown = false;
};

} // namespace kavra::app
