#pragma once

#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>

namespace kavra::bench {

// A Firebird 3 server of the bench's own, whether or not the system's service
// runs: its configuration, security database and lock files live in a
// temporary folder and it listens on a free port of its own. start() points
// this process's environment (FIREBIRD) at that folder, so every client
// started after it reaches this server through "localhost:path". The server
// is stopped by stop(), by the destructor, and by the kernel when this
// process dies.
class FirebirdServer {
public:
    FirebirdServer() = default;
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // The server program; empty when it is not installed.
    static QString program();
    // What to install when program() is empty.
    static QString package();

    // Makes the security database with `user` in it, starts the server and
    // waits until it accepts connections.
    bool start(const QString& user, const QString& password, QString* error);
    void stop();
    int port() const { return m_port; }
    // The server's peak resident memory so far (VmHWM), 0 when not running.
    double peakMiB() const;

private:
    QTemporaryDir m_root;
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace kavra::bench
