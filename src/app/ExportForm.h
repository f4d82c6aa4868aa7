#pragma once

#include "app/RunWorker.h"
#include "export/StatusList.h"

#include <QWidget>
#include <deque>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QThread;

namespace kavra {
struct ExportInputs;
}

namespace kavra::app {

class StatusListView;
class WaitWindow;

// TfrmGeraArquivoTXT: the export form. It collects the inputs, runs the export
// on a worker thread with a connection of its own, and shows the run's
// progress, status list and messages as they arrive; the window answers input
// at every moment of a run.
class ExportForm : public QWidget {
    Q_OBJECT
public:
    explicit ExportForm(QWidget* parent = nullptr);
    ~ExportForm() override;

    ExportInputs inputs() const;
    bool isRunning() const { return m_thread != nullptr; }
    // The lines reported by the last run, as the list shows them.
    StatusList& statusList() { return m_status; }
    const QList<ErrorLogEntry>& errorEntries() const { return m_errors; }
    // While quitting: cancel the run after its current file and keep its
    // messages off the screen; runFinished follows.
    void cancelForQuit();
    // While the user is asked about the running export, its events (its end
    // message above all) wait for the answer, as they wait for a run's own
    // message box; the run counts as running until they are applied.
    void holdRunEvents();
    void releaseRunEvents();

    static QString cancellingText();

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
    QPushButton* btnVerificar; // "Verificar Cadastros": the check before a run
    QPushButton* btnPacote; // the month's delivery zip, after a run that wrote files
    QPushButton* btnAbrir;
    QPushButton* btnEntidade;
    QPushButton* btnAjuda;
    QProgressBar* GParte;
    QLabel* lblParte; // rows of the current file
    QProgressBar* GTodos;
    QLabel* lblStatus;
    StatusListView* lstStatus;
    QScrollArea* scrollArea;

signals:
    // A run's worker is about to start: its signals can be connected now.
    void runStarted(kavra::app::RunWorker* worker);
    // The run has ended and the form is idle again.
    void runFinished(kavra::RunResult result);

public slots:
    void btnGeraArqClick();
    void cancelar();
    void visualizarErros();
    void gerarPacote();
    void verificarCadastros();
    void escolherPasta();
    void escolherEntidade();
    void cboMesDAKChange();
    // The name of the typed entity, or nothing when there is none of that number.
    void lookUpEntity();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadParams();
    void buildLayout();
    bool entityKnown();
    void startRun();
    void connectWorker(RunWorker* worker);
    // Worker events, in the order they were sent; a message box holds back
    // those after it until it is answered, as the run's own order has it.
    void deliver(std::function<void()> event);
    void deliverPending();
    void showRunMessage(const UserMessage& message);
    void applyProgress(const RunProgress& progress);
    void setRunning(bool running);
    void focusField(InputField field);
    void openWait(const QString& text);
    void advanceWait(int value, int maximum);
    void finishRun(const RunOutcome& outcome);
    // The report of `entries` for the reference month and financial year given.
    void previewReport(const QList<ErrorLogEntry>& entries, const QString& title, int month,
                       const QString& year);
    // Runs `work` on a thread of its own kept in `slot` (the buttons follow it);
    // `done` runs on the GUI thread once it has ended.
    void inBackground(std::unique_ptr<QThread>& slot, std::function<void()> work,
                      std::function<void()> done);

    StatusList m_status;
    QList<ErrorLogEntry> m_errors;
    RunOutcome m_lastRun;
    std::unique_ptr<QThread> m_packaging;
    std::unique_ptr<QThread> m_checking;
    std::unique_ptr<WaitWindow> m_wait;
    std::unique_ptr<RunWorker> m_worker;
    std::unique_ptr<QThread> m_thread;
    std::deque<std::function<void()>> m_pending;
    QString m_mexer;
    QString m_fileLabel; // the label of the file the bars show
    // A remark of the run that asks for nothing (one connection only, and
    // why): the status line keeps it once the run has ended.
    QString m_note;
    bool m_delivering = false;
    int m_holds = 0; // holdRunEvents() not yet released
    bool m_cancelling = false;
    bool m_quitting = false;
    bool m_paramsLoaded = false;
    bool m_closeAfterRun = false;
};

} // namespace kavra::app
