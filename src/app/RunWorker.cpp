#include "app/RunWorker.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "export/DataCheck.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <functional>
#include <optional>

namespace kavra::app {

namespace {
// Row counts change once per record: more often than this, a queue of them
// would only delay what matters.
constexpr qint64 kRowUpdateMs = 40;

QString newConnectionName() {
    static QAtomicInteger<int> serial;
    return QStringLiteral("ExportRun-%1").arg(serial.fetchAndAddRelaxed(1) + 1);
}

// Runs `work` on a connection of this thread's own, closed and removed after.
// Nothing when it ran; otherwise the detail line (maybe empty) of why the
// database did not open.
std::optional<QString> onOwnConnection(const QString& databasePath, const VeltSettings& settings,
                                       const std::function<void(const QSqlDatabase&)>& work) {
    const QString name = newConnectionName();
    std::optional<QString> failure;
    {
        QString engineError;
        QSqlDatabase db = Connection::open(name, databasePath, settings, &engineError);
        if (db.isOpen())
            work(db);
        else
            failure = engineError.isEmpty() ? QString() : QStringLiteral("\nMotivo: ") + engineError;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}
} // namespace

DataCheckOutcome checkDataOnOwnConnection(const QString& databasePath, const VeltSettings& settings,
                                          const ExportInputs& inputs, const QString& mexer) {
    DataCheckOutcome outcome;
    const std::optional<QString> failure = onOwnConnection(databasePath, settings, [&](const QSqlDatabase& db) {
        // Only its statement pieces are used: nothing is written or shown.
        struct Silent : ExportObserver {
            void show(const UserMessage&) override {}
        } silent;
        ExportRun run(silent, db);
        try {
            outcome.refusal = run.prepareToRead(inputs, mexer);
            if (!outcome.refusal)
                outcome.found = verificaCadastros(run);
        } catch (const DatabaseError& e) {
            outcome.error = QStringLiteral("Erro ao verificar os cadastros:\n") + e.text();
        }
    });
    if (failure)
        outcome.error = QStringLiteral("A base de dados não pôde ser aberta para a verificação.") +
                        *failure;
    return outcome;
}

RunWorker::RunWorker(QString databasePath, VeltSettings settings, ExportInputs inputs,
                     QString mexer)
    : m_databasePath(std::move(databasePath)), m_settings(std::move(settings)),
      m_inputs(std::move(inputs)), m_mexer(std::move(mexer)) {}

void RunWorker::run() {
    RunOutcome outcome;
    outcome.month = m_inputs.month;
    outcome.year = m_mexer;
    const std::optional<QString> failure =
        onOwnConnection(m_databasePath, m_settings, [&](const QSqlDatabase& db) {
            ExportRun exportRun(*this, db);
            exportRun.setJobs(ExportRun::defaultJobs());
            {
                const QMutexLocker lock(&m_mutex);
                m_run = &exportRun;
            }
            outcome.result = exportRun.run(m_inputs, m_mexer);
            {
                const QMutexLocker lock(&m_mutex);
                m_run = nullptr;
            }
            outcome.visualizarErros = exportRun.visualizarErrosVisible();
            outcome.errors = exportRun.errorLog().entries();
            outcome.monthFolder = exportRun.monthFolderPath();
            outcome.stamp = exportRun.referenceStamp();
            outcome.endedAt = QDateTime::currentDateTime();
            // A refused run touched nothing: the folder is not its to describe.
            if (outcome.result != RunResult::Refused)
                outcome.earlierFiles = exportRun.filesOfEarlierRun();
        });
    if (failure)
        show(errorMessage(
            QStringLiteral("A base de dados não pôde ser aberta para a geração dos arquivos.") +
            *failure));
    emit runEnded(outcome);
}

void RunWorker::requestCancel() {
    const QMutexLocker lock(&m_mutex);
    m_cancel = true;
    if (m_run)
        m_run->requestCancel();
}

void RunWorker::show(const UserMessage& message) {
    emit messageShown(message);
}

void RunWorker::fileReported(const StatusLine& line) {
    emit lineReported(line);
}

void RunWorker::progressChanged(const RunProgress& p) {
    // A new file, a new label or the run's bar always go out; a row count
    // alone at most every few milliseconds. The final count of a file travels
    // with the run bar's step that follows it.
    const bool rowsOnly = p.label == m_sent.label && p.todosValue == m_sent.todosValue &&
                          p.todosMaximum == m_sent.todosMaximum &&
                          p.parteMaximum == m_sent.parteMaximum && p.parteValue != 0;
    if (rowsOnly && m_sinceSent.isValid() && m_sinceSent.elapsed() < kRowUpdateMs)
        return;
    m_sent = p;
    m_sinceSent.start();
    emit progressReported(p);
}

void RunWorker::runningChanged(bool running) {
    if (running) {
        // The run clears its cancel flag when it starts: a click that came
        // before must still count.
        const QMutexLocker lock(&m_mutex);
        if (m_cancel && m_run)
            m_run->requestCancel();
    }
    emit runningReported(running);
}

void RunWorker::waitShown(const QString& text) {
    emit waitOpened(text);
}

void RunWorker::waitProgress(int value, int maximum) {
    emit waitAdvanced(value, maximum);
}

void RunWorker::waitClosed() {
    emit waitEnded();
}

void RunWorker::focusInput(InputField field) {
    emit inputFocused(field);
}

void RunWorker::noted(const QString& text) {
    emit noteReported(text);
}

} // namespace kavra::app
