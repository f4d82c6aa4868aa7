#include "FirebirdServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavra::bench {

namespace {

const QString kSecuritySql = QStringLiteral("/usr/share/firebird/3.0/security.sql");

// The installed tree that holds the messages, character sets and plugins the
// server loads (multiarch: /usr/lib/<triplet>/firebird/3.0).
QString installedRoot() {
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& triplet : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString root = lib.filePath(triplet + QStringLiteral("/firebird/3.0"));
        if (QFile::exists(root + QStringLiteral("/firebird.msg")))
            return root;
    }
    return {};
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    return address;
}

// A port nobody listens on now: the system's service may hold 3050.
int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

bool acceptsConnections(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    const sockaddr_in address = loopback(port);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

// isql-fb on the embedded engine, which reads the server's configuration from
// FIREBIRD; `input` goes to its standard input (so no password on a command line).
bool isql(const QStringList& arguments, const QByteArray& input, QString* error) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"), QStringList{QStringLiteral("-q"), QStringLiteral("-b")} +
                                           arguments);
    p.write(input);
    p.closeWriteChannel();
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    *error = QStringLiteral("isql-fb %1: %2")
                 .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll()));
    return false;
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

QString FirebirdServer::program() {
    const QString path = QStringLiteral("/usr/sbin/firebird");
    return QFile::exists(path) && QFile::exists(kSecuritySql) ? path : QString();
}

QString FirebirdServer::package() {
    return QStringLiteral("firebird3.0-server");
}

FirebirdServer::~FirebirdServer() {
    stop();
}

bool FirebirdServer::start(const QString& user, const QString& password, QString* error) {
    const QString server = program(), installed = installedRoot();
    if (server.isEmpty() || installed.isEmpty()) {
        *error = QStringLiteral("the Firebird 3 server is not installed (apt-get install -y %1)")
                     .arg(package());
        return false;
    }
    m_port = freePort();
    if (!m_root.isValid() || m_port == 0) {
        *error = QStringLiteral("no temporary folder or free port for the server");
        return false;
    }
    const QString root = m_root.path();
    for (const char* name : {"firebird.msg", "plugins", "plugins.conf", "UDF"})
        QFile::link(installed + QLatin1Char('/') + QLatin1String(name),
                    root + QLatin1Char('/') + QLatin1String(name));
    // The character sets are copied: reached through a link, the engine loads
    // their module and still reports WIN1252 as not installed.
    const QDir intl(installed + QStringLiteral("/intl"));
    QDir(root).mkpath(QStringLiteral("intl"));
    for (const QString& name : intl.entryList(QDir::Files))
        QFile::copy(intl.filePath(name), root + QStringLiteral("/intl/") + name);
    const QString security = root + QStringLiteral("/security3.fdb");
    if (!QDir(root).mkpath(QStringLiteral("lock")) ||
        !writeFile(root + QStringLiteral("/databases.conf"), {}) ||
        !writeFile(root + QStringLiteral("/firebird.conf"),
                   QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                  "SecurityDatabase = %2\nServerMode = Super\n")
                       .arg(m_port)
                       .arg(security)
                       .toLocal8Bit())) {
        *error = QStringLiteral("cannot write the server's configuration in ") + root;
        return false;
    }
    // Every program started from here on (isql-fb, the server, the export,
    // gbak) reads this configuration; the lock files stay apart from those
    // of the embedded engines other programs run.
    qputenv("FIREBIRD", root.toLocal8Bit());
    qputenv("FIREBIRD_LOCK", (root + QStringLiteral("/lock")).toLocal8Bit());

    const QString quoted = QString(security).replace(QLatin1Char('\''), QStringLiteral("''"));
    QString secret = password;
    secret.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (!isql({}, QStringLiteral("CREATE DATABASE '%1';").arg(quoted).toUtf8(), error) ||
        !isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-i"),
               kSecuritySql, security},
              {}, error) ||
        !isql({QStringLiteral("-user"), QStringLiteral("SYSDBA"), security},
              QStringLiteral("CREATE USER %1 PASSWORD '%2' USING PLUGIN Srp; COMMIT;")
                  .arg(user, secret)
                  .toUtf8(),
              error))
        return false;

    const QByteArray file = server.toLocal8Bit();
    m_pid = fork();
    if (m_pid == 0) {
        // Gone with the bench, even when the bench is killed (the runs only
        // read the database, so a hard stop loses nothing).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(file.constData(), file.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (m_pid < 0) {
        *error = QStringLiteral("cannot start ") + server;
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (!acceptsConnections(m_port)) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            *error = QStringLiteral("%1 stopped before accepting connections").arg(server);
            return false;
        }
        if (waited.elapsed() > 30000) {
            *error = QStringLiteral("%1 accepted no connection on port %2 in 30 s")
                         .arg(server)
                         .arg(m_port);
            stop();
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

double FirebirdServer::peakMiB() const {
    QFile status(QStringLiteral("/proc/%1/status").arg(m_pid));
    if (m_pid <= 0 || !status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// SIGTERM mostly stops it within a second or two, but a few servers here went
// on listening long after it: those are killed.
void FirebirdServer::stop() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (waited.elapsed() > 10000) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        QThread::msleep(50);
    }
    m_pid = -1;
}

} // namespace kavra::bench
