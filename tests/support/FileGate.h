#pragma once

#include <QSemaphore>
#include <QString>
#include <atomic>

namespace kavra::app {
class ExportForm;
}

namespace kavra::test {

// Holds the run's thread when the given file's label goes up, just before its
// statement runs, as a long statement would; the GUI thread goes on meanwhile.
// Declare it before the window and open() after it, so that the run is let go
// before the window waits for it.
class FileGate {
public:
    explicit FileGate(QString fileName);
    ~FileGate() { open(); }

    void attach(app::ExportForm* form);
    // True once the run is held inside the file.
    bool held() { return m_held.tryAcquire(1, 0) ? (m_isHeld = true) : m_isHeld; }
    bool onWorkerThread() const { return m_onWorkerThread; }
    void open() { m_gate.release(1000); }

private:
    QString m_name;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_onWorkerThread{false};
    bool m_isHeld = false;
    QSemaphore m_held, m_gate;
};

} // namespace kavra::test
