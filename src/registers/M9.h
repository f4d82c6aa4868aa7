#pragma once

#include "data/Connection.h"
#include "registers/ExtraBudget.h"

#include <QAbstractTableModel>
#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace kavra::app {

// The sheets of one side as grid rows: TCE (a check box), PLANO TCE (typed),
// BALCO, FICHA, the name and the code. Rows are read as the grid scrolls.
class ExtraSheetsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Tce, PlanoTce, Balco, Ficha, Nome, Codigo, ColumnCount };
    ExtraSheetsModel(ExtraSheets& sheets, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // After the sheets changed outside the model (all marked, duplicated, saved).
    void refresh();

private:
    ExtraSheets& m_sheets;
    int m_shown = 0;
};

// TFM9: the court's code and the export mark of each extra-budget sheet of one side.
class M9 : public QDialog {
    Q_OBJECT
public:
    M9(ExtraSide side, QWidget* parent = nullptr, const QSqlDatabase& db = Connection::database());
    // The menu entries: the revenue side and the expense side.
    static void abrirReceita(QWidget* parent);
    static void abrirDespesa(QWidget* parent);

    QLabel *pTitulo, *lblTce;
    QTableView* grid;
    QPushButton *btnMarcar, *btnDesmarcar, *btnSalvar, *btnVoltar, *btnAjuda;
    QMenu* popup;
    ExtraSheets& sheets() { return m_sheets; }
    const CourtCodes& codes() const { return m_codes; }

    // F2: the court's list; the chosen code goes to the current row.
    void relacionar();
    void marcarTodos(bool marked);
    void duplicar();
    // True when stored (or nothing to store).
    bool salvar();
    // Voltar and the window's close button ask before unsaved changes are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* sheetsPage(QWidget* tabs);
    QMenu* sheetsMenu();
    void showCurrentCode();
    ExtraSide m_side;
    ExtraSheets m_sheets;
    ExtraSheetsModel* m_model;
    CourtCodes m_codes;
    QString m_caption;
    bool m_shown = false;
};

} // namespace kavra::app
