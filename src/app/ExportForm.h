#pragma once

#include "export/ExportObserver.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kavra {
class ExportRun;
struct ExportInputs;
}

namespace kavra::app {

class StatusListView;
class WaitWindow;

// TfrmGeraArquivoTXT: the export form. It collects the inputs, drives the
// export engine and shows its progress, status list and messages.
class ExportForm : public QWidget, public ExportObserver {
    Q_OBJECT
public:
    explicit ExportForm(QWidget* parent = nullptr);
    ~ExportForm() override;

    // ExportObserver
    using QWidget::show;
    void show(const UserMessage& message) override;
    void fileReported(const StatusLine& line) override;
    void progressChanged(const RunProgress& progress) override;
    void processPendingEvents() override;
    void runningChanged(bool running) override;
    void waitShown(const QString& text) override;
    void waitProgress(int value, int maximum) override;
    void waitClosed() override;

    ExportInputs inputs() const;
    bool isRunning() const { return m_running; }
    ExportRun& engine() { return *m_run; }

    // The controls, by their names, for the front end's own use and for tests.
    QComboBox* cboMesDAK;
    QLineEdit* edCaminho;
    QLineEdit* edMunicipio;
    QLineEdit* edEmpresa;
    QLabel* lblNome;
    QButtonGroup* RzTipoEntidade;
    QCheckBox* chINICIAL;
    QCheckBox* chLICITACAO;
    QCheckBox* chCONTRATOS;
    QCheckBox* chOBRAS;
    QCheckBox* chPATRIMONIO;
    QCheckBox* chPESSOAL;
    QPushButton* btnGeraArq;
    QPushButton* BitParar;
    QPushButton* btnVisualizar;
    QPushButton* btnAbrir;
    QPushButton* btnEntidade;
    QProgressBar* GParte;
    QProgressBar* GTodos;
    QLabel* lblStatus;
    StatusListView* lstStatus;

public slots:
    void btnGeraArqClick();
    void cancelar();
    void visualizarErros();
    void escolherPasta();
    void escolherEntidade();
    void cboMesDAKChange();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadParams();
    void buildLayout();
    std::unique_ptr<ExportRun> m_run;
    std::unique_ptr<WaitWindow> m_wait;
    QString m_mexer;
    bool m_running = false;
    bool m_paramsLoaded = false;
    bool m_closeAfterRun = false;
    QElapsedTimer m_sinceEvents;
};

} // namespace kavra::app
