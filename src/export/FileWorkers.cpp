/*
 * Computes export files on several database connections at once, each owned by a ConnectionThread
 * that runs queued jobs on its own connection. FileWorkers hands out FileTask indices in order to
 * these threads. Each file runs against a TaskContext that writes into memory and records every
 * folder, log, observer call and row event as ReplayStep lists. The run collects the results with
 * take(index) in task order, replays them, then calls replayed(index). That call frees the held
 * bytes and lets workers move a bounded window ahead.
 */
#include "export/FileWorkers.h"

#include "export/ExportObserver.h"
#include "export/ExportRun.h"
#include "export/FileGroup.h"
#include "export/SnapshotGuard.h"
#include "export/TextFile.h"

#include <QSqlError>

namespace kavra {

// The promise lives on this stack frame, so the constructor waits until the thread has tried to
// open its connection. m_open and m_error are then set before isOpen can be asked, and the pointer
// is cleared before the promise goes away.
ConnectionThread::ConnectionThread(const QString& sourceConnection, const QString& name)
    : m_name(name) {
    std::promise<void> opened;
    std::future<void> done = opened.get_future();
    m_opened = &opened;
    m_thread = std::thread([this, sourceConnection] { loop(sourceConnection); });
    done.wait();
    m_opened = nullptr;
}

// Quit is set under the mutex so the loop's wait cannot miss it. The loop exits only when the
// queue is empty, so jobs posted before destruction still run before the join.
ConnectionThread::~ConnectionThread() {
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool ConnectionThread::isOpen(QString* error) const {
    if (error)
        *error = m_error;
    return m_open;
}

void ConnectionThread::post(std::function<void(QSqlDatabase&)> job) {
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_all();
}

// The packaged_task sits in a shared_ptr because std::function needs a copyable callable. get()
// blocks until the job has run on the worker and rethrows anything the job threw. Calling this
// from the worker's own thread would wait forever.
void ConnectionThread::runAndWait(const std::function<void(QSqlDatabase&)>& job) {
    auto task = std::make_shared<std::packaged_task<void(QSqlDatabase&)>>(job);
    std::future<void> done = task->get_future();
    post([task](QSqlDatabase& db) { (*task)(db); });
    done.get();
}

// The QSqlDatabase handle is kept inside this block so it is destroyed before removeDatabase;
// otherwise Qt would still see the connection in use.
void ConnectionThread::loop(const QString& sourceConnection) {
    {
        // A connection belongs to the thread that opens it.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(sourceConnection, m_name);
        m_open = db.open();
        if (!m_open) {
            const QSqlError e = db.lastError();
            // The driver's own text is preferred, and Qt's generic text is used only when the
            // driver gave none.
            m_error = (e.databaseText().isEmpty() ? e.text() : e.databaseText()).simplified();
        }
        m_opened->set_value();
        for (;;) {
            std::vector<std::function<void(QSqlDatabase&)>> jobs;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
                if (m_jobs.empty())
                    break;
                // The whole batch is swapped out so the jobs run without the mutex held, and
                // post() can queue more meanwhile.
                jobs.swap(m_jobs);
            }
            for (auto& job : jobs)
                job(db);
        }
        // Rolls back whatever transaction a job left open, such as an unended snapshot, before
        // closing.
        if (db.isOpen())
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

namespace {

// Ends a task when the workers stop.
struct TaskEnd {};

// What a file sees while it is computed on a worker: the run's inputs, the
// worker's connection, and every event recorded for the run to replay.
class TaskContext : public RunContext, private ExportObserver {
public:
    TaskContext(const ExportRun& run, const QSqlDatabase& db, const std::atomic<bool>& stop)
        : m_run(run), m_db(db), m_stop(stop) {}

    std::vector<ReplayStep> steps;

    const ExportInputs& inputs() const override { return m_run.inputs(); }
    const QString& mexer() const override { return m_run.mexer(); }
    QDate firstDay() const override { return m_run.firstDay(); }
    QDate lastDay() const override { return m_run.lastDay(); }
    const QString& referenceStamp() const override { return m_run.referenceStamp(); }
    QSqlDatabase database() const override { return m_db; }
    ExportObserver& observer() override { return *this; }

    void writeRows(const FileDefinition& definition, const std::function<int()>& start,
                   const std::function<bool(FileWriter&)>& writeNext) override {
        // The File step is pushed before any row is computed, so on replay the file starts before
        // the events it contains. m_file then routes every event raised during the file into the
        // file's own steps.
        auto computed = std::make_shared<ComputedFile>();
        computed->path = m_run.filePath(definition);
        computed->label = definition.label;
        computed->folderName = definition.folderName;
        computed->driverFile = definition.driverFile;
        ReplayStep step;
        step.kind = ReplayStep::File;
        step.file = computed;
        steps.push_back(std::move(step));
        m_file = computed.get();
        TextFile file(computed->path, TextFile::Target::Memory);
        file.create();
        computed->rows = writeAllRows(
            *this, file, start, writeNext,
            [this](int maximum) { record(ReplayStep::RowsStarted, [maximum](ReplayStep& s) {
                                      s.count = maximum;
                                  }); },
            [this] {
                // Once the workers stop, the next row abandons the file by throwing TaskEnd;
                // compute swallows it, so complete is never set for that file.
                if (m_stop.load())
                    throw TaskEnd{};
                // Consecutive rows merge into one step: three rows, a log entry, then two rows
                // give Rows(3), Log, Rows(2).
                if (!m_file->steps.empty() && m_file->steps.back().kind == ReplayStep::Rows)
                    ++m_file->steps.back().count;
                else
                    record(ReplayStep::Rows, [](ReplayStep& s) { s.count = 1; });
            });
        computed->lines = file.lines();
        computed->bytes = file.takeBytes();
        // Set only after writeAllRows returned normally; a file ended by an exception or TaskEnd
        // never reaches this line.
        computed->complete = true;
        m_file = nullptr;
    }

    void listFile(const QString& code, const QString& extension, const QString& label) override {
        record(ReplayStep::Listed,
               [&](ReplayStep& s) { s.listed = QStringList{code, extension, label}; });
    }
    void ensureFolder(const QString& folderName) override {
        record(ReplayStep::Folder, [&](ReplayStep& s) { s.name = folderName; });
    }
    void logError(int seq, const QString& tipo, const QString& id, const QString& erro,
                  const QString& solucao) override {
        record(ReplayStep::Log, [&](ReplayStep& s) {
            s.entry = {seq, QStringLiteral("E"), tipo, id, erro, solucao};
        });
    }

    // The file stopped on an error: the run stops there too.
    void failed(std::exception_ptr error) {
        m_file = nullptr;
        ReplayStep step;
        step.kind = ReplayStep::Failure;
        step.error = std::move(error);
        steps.push_back(std::move(step));
    }

private:
    // ExportObserver: what a file shows while it is written.
    void show(const UserMessage& message) override {
        // Observer calls are not made here but captured by value and recorded, to be made on the
        // run's observer during replay, in the run's thread and order.
        observed([message](ExportObserver& o) { o.show(message); });
    }
    void waitShown(const QString& text) override {
        observed([text](ExportObserver& o) { o.waitShown(text); });
    }
    void waitProgress(int value, int maximum) override {
        observed([value, maximum](ExportObserver& o) { o.waitProgress(value, maximum); });
    }
    void waitClosed() override {
        observed([](ExportObserver& o) { o.waitClosed(); });
    }

    // The fill lambdas may capture by reference because they run at once, inside this call.
    void record(ReplayStep::Kind kind, const std::function<void(ReplayStep&)>& fill) {
        ReplayStep step;
        step.kind = kind;
        fill(step);
        (m_file ? m_file->steps : steps).push_back(std::move(step));
    }
    void observed(std::function<void(ExportObserver&)> call) {
        record(ReplayStep::Observer, [&](ReplayStep& s) { s.call = std::move(call); });
    }

    const ExportRun& m_run;
    QSqlDatabase m_db;
    const std::atomic<bool>& m_stop;
    ComputedFile* m_file = nullptr;
};

// Counts only files at the top level of a task's steps: the memory the result pins until it is
// replayed.
qint64 heldBytes(const std::vector<ReplayStep>& steps) {
    qint64 bytes = 0;
    for (const ReplayStep& s : steps)
        if (s.file)
            bytes += s.file->bytes.size();
    return bytes;
}

} // namespace

FileWorkers::FileWorkers(const ExportRun& run, const QString& sourceConnection, int jobs,
                         const std::atomic<bool>& cancelled)
    : m_run(run), m_cancelled(cancelled) {
    // Each thread clones the source connection under its own name, numbered from 1. The
    // constructor blocks on each in turn until it has tried to open.
    for (int i = 0; i < jobs; ++i)
        m_threads.push_back(std::make_unique<ConnectionThread>(
            sourceConnection, sourceConnection + QStringLiteral("-arquivos-%1").arg(i + 1)));
    m_snapshots.resize(m_threads.size());
}

// m_stop is set under the mutex so a worker waiting in work() wakes and returns. Each endSnapshots
// job then queues behind that worker's current job, and clearing the threads joins them once their
// queues drain.
FileWorkers::~FileWorkers() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop.store(true);
    }
    m_changed.notify_all();
    endSnapshots();    // after each worker's current job
    m_threads.clear(); // then each closes its connection
}

// Stops at the first closed connection, leaving that thread's message in error.
bool FileWorkers::allOpen(QString* error) const {
    for (const auto& t : m_threads)
        if (!t->isOpen(error))
            return false;
    return true;
}

qint64 FileWorkers::startSnapshot(int i) {
    qint64 id = 0;
    std::unique_ptr<ReadSnapshot>& snapshot = m_snapshots[size_t(i)];
    // The snapshot must be made on the worker's thread, since its connection belongs there. The
    // transaction id is returned so the caller can compare the starts of all connections.
    m_threads[size_t(i)]->runAndWait([&](QSqlDatabase& db) {
        snapshot = std::make_unique<ReadSnapshot>(db);
        id = currentTransaction(db);
    });
    return id;
}

void FileWorkers::endSnapshots() {
    for (size_t i = 0; i < m_threads.size(); ++i)
        m_threads[i]->runAndWait([&snapshot = m_snapshots[i]](QSqlDatabase&) { snapshot.reset(); });
}

void FileWorkers::start(std::vector<FileTask> tasks) {
    {
        const std::lock_guard lock(m_mutex);
        m_tasks = std::move(tasks);
        // One empty result slot per task: take() waits on a slot until its worker fills it.
        m_results.assign(m_tasks.size(), std::nullopt);
        m_sizes.assign(m_tasks.size(), 0);
        m_next = m_replayed = 0;
        // A long file in front must not idle the others, nor may the files
        // behind it pile up: each worker may be three files ahead.
        m_window = 4 * m_threads.size();
    }
    for (const auto& t : m_threads)
        t->post([this](QSqlDatabase& db) { work(db); });
}

void FileWorkers::work(QSqlDatabase& db) {
    for (;;) {
        size_t index = 0;
        {
            std::unique_lock lock(m_mutex);
            // A worker wakes when stopped, when no task is left, or when the next task is inside
            // the window. After a cancel it takes only the task the run is waiting for, so
            // cancelling adds no new work beyond that one.
            m_changed.wait(lock, [this] {
                return m_stop.load() || m_next >= m_tasks.size() ||
                       (m_next < m_replayed + m_window &&
                        (!m_cancelled.load() || m_next == m_replayed));
            });
            if (m_stop.load() || m_next >= m_tasks.size())
                return;
            index = m_next++;
        }
        // Computed without the mutex, so workers query in parallel. Only the bookkeeping below is
        // locked.
        std::vector<ReplayStep> steps = compute(db, m_tasks[index]);
        {
            const std::lock_guard lock(m_mutex);
            m_sizes[index] = heldBytes(steps);
            m_held += m_sizes[index];
            m_peak = std::max(m_peak, m_held);
            m_results[index] = std::move(steps);
        }
        m_changed.notify_all();
    }
}

std::vector<ReplayStep> FileWorkers::compute(QSqlDatabase& db, const FileTask& task) {
    TaskContext context(m_run, db, m_stop);
    try {
        // The group's folder step is recorded only with its first file, so on replay the folder is
        // made once, before that file.
        if (task.firstOfGroup)
            task.group->open(context);
        task.file->write(context);
    } catch (const TaskEnd&) {
    } catch (...) {
        context.failed(std::current_exception());
    }
    return std::move(context.steps);
}

std::vector<ReplayStep> FileWorkers::take(size_t index) {
    std::unique_lock lock(m_mutex);
    // Blocks until that task's worker is done; the slot is emptied after the move so a later take
    // of the same index would wait again.
    m_changed.wait(lock, [&] { return m_results[index].has_value(); });
    std::vector<ReplayStep> steps = std::move(*m_results[index]);
    m_results[index].reset();
    return steps;
}

void FileWorkers::replayed(size_t index) {
    {
        const std::lock_guard lock(m_mutex);
        m_held -= m_sizes[index];
        // Moving m_replayed slides the window forward, and the notify wakes workers waiting for
        // room or, after a cancel, for the next needed task.
        m_replayed = index + 1;
    }
    m_changed.notify_all();
}

qint64 FileWorkers::peakBytes() const {
    // Locked because workers raise m_peak while the run may be reading it.
    const std::lock_guard lock(m_mutex);
    return m_peak;
}

} // namespace kavra
