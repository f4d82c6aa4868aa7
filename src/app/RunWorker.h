#pragma once

#include "data/VeltSettings.h"
#include "export/ErrorLog.h"
#include "export/ExportObserver.h"
#include "export/ExportRun.h"
#include "export/StatusList.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>

namespace kavra::app {

// What a finished run leaves to the form.
struct RunOutcome {
    RunResult result = RunResult::Failed;
    bool visualizarErros = false;
    QList<ErrorLogEntry> errors;
    // Where the month's files went, for its delivery package.
    QString monthFolder;
    QString stamp;
    QDateTime endedAt;
    int month = 0; // the reference month and financial year the run was for
    QString year;
    // The month folder's files that the run did not write (ExportRun::filesOfEarlierRun).
    QStringList earlierFiles;
};

// The registers checked before a run ("Verificar Cadastros"), for a thread of
// its own: what was found, or why nothing could be checked.
struct DataCheckOutcome {
    QList<ErrorLogEntry> found;
    QString error;
    // An input the check will not take, told as the run tells it.
    std::optional<InputRefusal> refusal;
};
DataCheckOutcome checkDataOnOwnConnection(const QString& databasePath, const VeltSettings& settings,
                                          const ExportInputs& inputs, const QString& mexer);

// One export run on a thread of its own with a connection of its own. Every
// observer event becomes a signal, emitted on the run's thread: connect them
// queued to reach the GUI thread. Nothing here touches a widget.
class RunWorker : public QObject, public ExportObserver {
    Q_OBJECT
public:
    RunWorker(QString databasePath, VeltSettings settings, ExportInputs inputs, QString mexer);

    // The whole run, on the calling thread: opens the connection, runs, and
    // closes and removes the connection before it emits runEnded.
    void run();
    // "Cancelar": the run stops after its current file. Any thread.
    void requestCancel();

    // ExportObserver, called on the run's thread.
    void show(const UserMessage& message) override;
    void fileReported(const StatusLine& line) override;
    void progressChanged(const RunProgress& progress) override;
    void runningChanged(bool running) override;
    void waitShown(const QString& text) override;
    void waitProgress(int value, int maximum) override;
    void waitClosed() override;
    void focusInput(InputField field) override;
    void noted(const QString& text) override;

signals:
    void messageShown(const kavra::UserMessage& message);
    void lineReported(const kavra::StatusLine& line);
    void progressReported(const kavra::RunProgress& progress);
    void runningReported(bool running);
    void waitOpened(const QString& text);
    void waitAdvanced(int value, int maximum);
    void waitEnded();
    void inputFocused(kavra::InputField field);
    void noteReported(const QString& text);
    void runEnded(const kavra::app::RunOutcome& outcome);

private:
    const QString m_databasePath;
    const VeltSettings m_settings;
    const ExportInputs m_inputs;
    const QString m_mexer;
    QMutex m_mutex; // guards m_run and m_cancel
    ExportRun* m_run = nullptr;
    bool m_cancel = false;
    RunProgress m_sent;
    QElapsedTimer m_sinceSent;
};

} // namespace kavra::app
