#pragma once

#include "export/ErrorLog.h"
#include "export/ReadSnapshot.h"
#include "export/RunContext.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kavra {

class ExportObserver;
class ExportRun;
struct ComputedFile;
struct FileGroup;
struct GroupFile;

// One thing a file did on a worker connection, in the order it did it. The
// run replays the steps on its own thread, so its status list, log, progress
// and files are those of a run on one connection.
struct ReplayStep {
    enum Kind { Folder, Log, Observer, Listed, File, RowsStarted, Rows, Failure };
    Kind kind = Failure;
    QString name;       // Folder
    QStringList listed; // Listed: code, extension and label
    ErrorLogEntry entry;                          // Log
    std::function<void(ExportObserver&)> call;    // Observer
    std::shared_ptr<ComputedFile> file;           // File
    int count = 0;                                // RowsStarted: the maximum; Rows: rows written
    std::exception_ptr error;                     // Failure
};

// A file computed in memory: where it goes, what happened while its rows were
// written, and its encoded lines.
struct ComputedFile {
    QString path;
    QString label;
    QString folderName;
    bool driverFile = false;
    std::vector<ReplayStep> steps;
    QByteArray bytes;
    int lines = 0;
    FileRows rows;
    bool complete = false; // false: a Failure step follows
};

// A thread with a database connection of its own, cloned from a connection
// of the program, for as long as it lives. Jobs run on it in the order posted.
class ConnectionThread {
public:
    ConnectionThread(const QString& sourceConnection, const QString& name);
    ~ConnectionThread();
    ConnectionThread(const ConnectionThread&) = delete;
    ConnectionThread& operator=(const ConnectionThread&) = delete;

    // False with the engine's text when the connection did not open.
    bool isOpen(QString* error = nullptr) const;
    void post(std::function<void(QSqlDatabase&)> job);
    // Runs `job` on the thread and waits for it; its exception comes back here.
    void runAndWait(const std::function<void(QSqlDatabase&)>& job);

private:
    void loop(const QString& sourceConnection);
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::function<void(QSqlDatabase&)>> m_jobs;
    bool m_quit = false;
    bool m_open = false;
    QString m_name, m_error;
    std::promise<void>* m_opened = nullptr;
    std::thread m_thread;
};

// One file of a group, written on a worker; the group's first also makes its
// folder. After the group's last the run looks for a cancel, as it does
// after each group on one connection.
struct FileTask {
    const FileGroup* group = nullptr;
    const GroupFile* file = nullptr;
    bool firstOfGroup = false;
    bool lastOfGroup = false;
};

// The files of a run computed over several connections at once and handed
// back in the run's order. At most `window` files are held between their start
// and the moment the run has replayed them.
class FileWorkers {
public:
    // No task starts once `cancelled` is set but the one the run waits for next.
    FileWorkers(const ExportRun& run, const QString& sourceConnection, int jobs,
                const std::atomic<bool>& cancelled);
    ~FileWorkers();
    FileWorkers(const FileWorkers&) = delete;
    FileWorkers& operator=(const FileWorkers&) = delete;

    int size() const { return int(m_threads.size()); }
    // False with the engine's text when a connection did not open.
    bool allOpen(QString* error) const;
    // Starts worker i's snapshot transaction; its transaction number. Throws DatabaseError.
    qint64 startSnapshot(int i);
    // Ends every worker's snapshot.
    void endSnapshots();

    // Starts computing the tasks, in order.
    void start(std::vector<FileTask> tasks);
    // The steps of task `index`, once computed; waits for them.
    std::vector<ReplayStep> take(size_t index);
    // The run has replayed task `index`: its memory is free, the next may start.
    void replayed(size_t index);
    // The most bytes of computed files held at once.
    qint64 peakBytes() const;

private:
    void work(QSqlDatabase& db);
    std::vector<ReplayStep> compute(QSqlDatabase& db, const FileTask& task);

    const ExportRun& m_run;
    std::vector<std::unique_ptr<ConnectionThread>> m_threads;
    // Each worker's view of the data, made and ended on the worker's thread.
    std::vector<std::unique_ptr<ReadSnapshot>> m_snapshots;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<FileTask> m_tasks;
    std::vector<std::optional<std::vector<ReplayStep>>> m_results;
    std::vector<qint64> m_sizes;
    size_t m_next = 0;     // the next task to start
    size_t m_replayed = 0; // tasks the run has replayed
    size_t m_window = 0;
    qint64 m_held = 0, m_peak = 0;
    const std::atomic<bool>& m_cancelled;
    std::atomic<bool> m_stop{false};
};

} // namespace kavra
