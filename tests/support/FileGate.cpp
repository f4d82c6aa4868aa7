/*
 * Holds the export run's worker thread at the first progress report after the gated file's line
 * turns SendoPreenchido. It signals the test through m_held and waits on m_gate, the two
 * semaphores FileGate's inline held() and open() use.
 */
#include "FileGate.h"

#include "app/ExportForm.h"
#include "app/RunWorker.h"

#include <QCoreApplication>
#include <QThread>
#include <utility>

namespace kavra::test {

FileGate::FileGate(QString fileName) : m_name(std::move(fileName)) {}

void FileGate::attach(app::ExportForm* form) {
    using app::RunWorker;
    // Connected again on each runStarted, because each run comes with its own worker.
    QObject::connect(form, &app::ExportForm::runStarted, form, [this](RunWorker* worker) {
        QObject::connect(
            worker, &RunWorker::lineReported, worker,
            [this](const StatusLine& line) {
                if (line.name == m_name && line.status == FileStatus::SendoPreenchido)
                    m_armed = true;
            },
            Qt::DirectConnection);
        QObject::connect(
            worker, &RunWorker::progressReported, worker,
            [this](const RunProgress&) {
                // exchange(false) disarms the gate, so only the first progress report after the
                // label holds the run.
                if (!m_armed.exchange(false))
                    return;
                // Recorded so that a test can check through onWorkerThread() where the hold
                // happened.
                m_onWorkerThread = QThread::currentThread() != qApp->thread();
                m_held.release();
                // Bounded, so that a run held on the GUI thread by
                // mistake fails the test instead of hanging it.
                m_gate.tryAcquire(1, 60000);
            },
            Qt::DirectConnection);
    });
}

} // namespace kavra::test
