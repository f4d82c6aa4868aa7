#pragma once

#include "registers/ExtraBudget.h"

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace kavra::app {

// TFLista: the court's codes to pick one. For the extra-budget lists ("08"
// revenue, "03" expense) the table comes from the court's file, written with
// the default rows when it is missing.
class Lista : public QDialog {
    Q_OBJECT
public:
    explicit Lista(QWidget* parent = nullptr);
    QLabel *pNome, *lblStatus;
    QString codigoLista;
    QString caminho = CourtCodes::defaultPath();

    QLineEdit* edPesquisa;
    QTableView* grid;
    void pesquisar();
    // CODIGO of the current row; empty when there is none.
    QString codigo() const;
    int rows() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* searchRow();
    QStandardItemModel* m_model;
    QSortFilterProxyModel* m_filter;
    bool m_shown = false;
};

} // namespace kavra::app
