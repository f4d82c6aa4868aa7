#pragma once

#include "utilities/PayrollFile.h"
#include "utilities/PayrollLiquidations.h"

#include <QDialog>
#include <QThread>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kavra::app {

class TextRowsModel;

// TfrmComparaFolha: the month's payroll liquidations against the payroll
// system's "FP" file, totals compared, and the file copied into the month folder.
class PayrollComparisonForm : public QDialog {
    Q_OBJECT
public:
    explicit PayrollComparisonForm(QWidget* parent = nullptr);
    ~PayrollComparisonForm() override;

    QLineEdit* edArquivo;
    QComboBox* cboMesDAK;
    QPushButton* btnPesquisar;
    QPushButton* btnProcessar;
    QLabel* lblTotalLiquidacoes;
    QLabel* lblTotalArquivo;
    QLabel* pnlResultado;
    QTableView* gridLiquidacoes;
    QTableView* gridArquivo;

    // True while the liquidations are being read.
    bool searching() const { return m_search != nullptr; }

public slots:
    void pesquisar();
    void processar();
    void copiarArquivo();
    void limpar();

signals:
    void searchFinished();

protected:
    void reject() override;

private:
    QHBoxLayout* fileChooser();
    QHBoxLayout* actionRow();
    int chosenMonth() const;
    void showLiquidations(const LiquidationSearch& result);
    void compare();

    TextRowsModel* m_liquidations;
    TextRowsModel* m_file;
    std::optional<Currency> m_liquidationsTotal;
    std::optional<Currency> m_fileTotal;
    QList<int> m_fileCompetences; // yyyymm of the processed file's records
    std::unique_ptr<QThread> m_search;
};

} // namespace kavra::app
