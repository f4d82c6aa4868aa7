#pragma once

#include "data/ExportInputs.h"
#include "export/ErrorLog.h"
#include "export/ExportObserver.h"
#include "export/InputChecks.h"
#include "export/RunContext.h"
#include "export/StatusList.h"

#include <QSet>
#include <QSqlDatabase>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace kavra {

class FileWorkers;
class FolderLock;
class Layouts;
class ReadSnapshot;
class TextFile;
struct ComputedFile;
struct ReplayStep;

enum class RunResult { Success, WithErrors, NothingExported, Refused, Failed, Cancelled };

// The run's outcome in the words of its closing messages: "Arquivos Gerados Com Erro".
QString resultText(RunResult result);

// The export run: checks, settings, the fixed order of file groups, cancelling
// and the closing message. Front ends drive it through ExportObserver; the
// groups see it as their RunContext.
class ExportRun : public RunContext {
public:
    ExportRun(ExportObserver& observer, const QSqlDatabase& database);
    ~ExportRun() override;
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // The whole run for the inputs and the financial year `mexer`.
    RunResult run(const ExportInputs& inputs, const QString& mexer);
    // Sets the inputs and run fields (reference dates, stamp) without checks or
    // files: the start of run(), and the way to drive one group on its own.
    // False when the month or the year cannot give dates.
    bool prepare(const ExportInputs& inputs, const QString& mexer);
    // prepare() for work that only reads (the registers check): the month, the
    // year and the municipality checked as the run checks them. The refusal,
    // or nothing when prepared.
    std::optional<InputRefusal> prepareToRead(const ExportInputs& inputs, const QString& mexer);
    // The layouts every written file is checked against; null (the default)
    // for the table compiled in. Not owned.
    void setLayouts(const Layouts* layouts) { m_layouts = layouts; }
    // "Cancelar": seen at the next file end. Safe from a signal handler.
    void requestCancel() { m_parar.store(true); }

    // Connections that compute files at the same time, each on a thread of its
    // own; the files are still written and reported in the run's order. 1 (the
    // default) computes every file on the run's connection.
    void setJobs(int jobs) { m_jobs = std::max(1, jobs); }
    int jobs() const { return m_jobs; }
    // The number of cores, at most the number past which more did not pay.
    static int defaultJobs();
    static int mostDefaultJobs();
    // The connections the last run computed its files on: 1 when it could not
    // give them one view of the data.
    int jobsUsed() const { return m_jobsUsed; }
    // The most bytes of computed files the last run held before writing them.
    qint64 peakHeldBytes() const { return m_peakHeld; }
    // For tests: runs between two starts of the snapshot transactions of a
    // run on several connections.
    void setBetweenSnapshotStarts(std::function<void()> hook) { m_betweenStarts = std::move(hook); }
    // Where a file goes, for this run.
    QString filePath(const FileDefinition& definition) const;

    StatusList& statusList() { return m_status; }
    const StatusList& statusList() const { return m_status; }
    const ErrorLog& errorLog() const { return m_log; }
    bool visualizarErrosVisible() const { return m_visualizarErros; }

    // This run's month folder (after prepare()).
    QString monthFolderPath() const { return folderPath({}); }
    // The paths of the month folder's export files of this month that this
    // run did not write or empty: an earlier run's. The payroll files, which
    // come from another system, are not counted.
    QStringList filesOfEarlierRun() const;

    // RunContext
    const ExportInputs& inputs() const override { return m_in; }
    const QString& mexer() const override { return m_mexer; }
    QDate firstDay() const override { return m_firstDay; }
    QDate lastDay() const override { return m_lastDay; }
    const QString& referenceStamp() const override { return m_stamp; }
    QSqlDatabase database() const override { return m_db; }
    ExportObserver& observer() override { return m_observer; }
    void writeRows(const FileDefinition& definition, const std::function<int()>& start,
                   const std::function<bool(FileWriter&)>& writeNext) override;
    void listFile(const QString& code, const QString& extension, const QString& label) override;
    void ensureFolder(const QString& folderName) override;
    void logError(int seq, const QString& tipo, const QString& id, const QString& erro,
                  const QString& solucao) override;

private:
    bool checkInputs();
    bool refuse(const QString& text, MessageIcon icon = MessageIcon::Information,
                const QString& caption = QStringLiteral("Atenção"));
    // Shows the refusal and sends the form to its field; false when there is none.
    bool refused(const std::optional<InputRefusal>& refusal);
    // The month, and a year that gives its dates; prepared when they pass.
    std::optional<InputRefusal> prepareRefusal(const ExportInputs& inputs, const QString& mexer);
    RunResult produceRun(FolderLock& monthLock, FolderLock& openingLock);
    void lockFolder(FolderLock& lock, const QString& folderName);
    void produceFiles();
    // With more than one job: the worker connections, their snapshots started
    // with the run's own so that all see one state of the data; none (and the
    // run's snapshot alone) when that cannot be had, after saying so.
    std::unique_ptr<FileWorkers> startConnections(std::optional<ReadSnapshot>& snapshot);
    // The workers' snapshots and the run's own, started until no other
    // transaction can have committed between them or the tries run out.
    bool startSnapshots(FileWorkers& workers, std::optional<ReadSnapshot>& snapshot);
    void produceFilesAtOnce();
    // What a worker did, done again here in the run's order.
    void replay(const std::vector<ReplayStep>& steps);
    void replayFile(const ComputedFile& computed);
    // The file-start and file-end sequences.
    void beginFile(const QString& path, const QString& label, TextFile& file);
    void finishFile(const QString& path, const QString& folderName, bool driverFile,
                    TextFile& file, const FileRows& rows);
    void rowsStarted(int maximum);
    void rowWritten();
    bool preconditionFound(const Sql& statement);
    QString folderPath(const QString& folderName) const;
    void setLabel(const QString& label);
    void advanceTodos();
    void notifyProgress();
    void checkCancel();
    void saveLog();
    // Checks a committed file against its layouts and logs what breaks them;
    // false when something did.
    bool layoutFollowed(const QString& path);
    // After the last file: the month's files of this run checked against each
    // other as the court does; each difference logged.
    void crossCheckFiles();
    void cleanUp();
    void show(const QString& caption, const QString& text, MessageIcon icon);

    ExportObserver& m_observer;
    QSqlDatabase m_db;
    StatusList m_status;
    ErrorLog m_log;
    ExportInputs m_in;
    QString m_mexer, m_stamp;
    QDate m_firstDay, m_lastDay;
    RunProgress m_progress;
    std::atomic<bool> m_parar{false};
    bool m_exported = false;
    bool m_visualizarErros = false;
    const Layouts* m_layouts = nullptr;
    QSet<QString> m_produced; // names of the month folder's files this run wrote or emptied
    int m_jobs = 1;
    int m_jobsUsed = 1;
    qint64 m_peakHeld = 0;
    std::function<void()> m_betweenStarts;
    std::unique_ptr<FileWorkers> m_workers; // while a run computes on several connections
};

} // namespace kavra
