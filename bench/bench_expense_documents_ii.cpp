#include "HostDatabaseGenerator.h"
#include "StatementReferences.h"

#include "data/ShownError.h"
#include "export/ExportObserver.h"
#include "export/ExportRun.h"
#include "export/StatusList.h"
#include "export/files/ExpenseDocumentFilesII.h"
#include "export/files/FileGroups.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace kavra;

namespace {

// Times each file from its "Sendo Preenchido" line to its final status.
class TimingObserver : public ExportObserver {
public:
    void show(const UserMessage&) override {}
    void fileReported(const StatusLine& line) override {
        if (line.status == FileStatus::SendoPreenchido) {
            m_timer.start();
            return;
        }
        std::printf("  %s  %8s lines  %7.2f s\n", qPrintable(line.name), qPrintable(line.lines),
                    double(m_timer.nsecsElapsed()) / 1e9);
    }

private:
    QElapsedTimer m_timer;
};

int usage() {
    std::fprintf(stderr, "usage: kavra-bench-expense-documents-ii --db PATH [--month MM]\n");
    return 64;
}

} // namespace

// Writes AE, EF, RP, DP, EL, EG, XD and XE of a month of a generated database
// (kavra-bench-database) and prints each file's lines and time; then runs EG's
// statement and the form joined to SITUACAO, times both and checks their rows
// are equal (exit status 1 when they differ).
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QString path;
    int month = 12;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--db"))
            path = args[i + 1];
        else if (args[i] == QLatin1String("--month"))
            month = args[i + 1].toInt();
        else
            return usage();
    }
    if (path.isEmpty() || !QFile::exists(path) || month < 1 || month > 12)
        return usage();

    QString error;
    QSqlDatabase db = bench::openDatabase(QStringLiteral("bench"), path, &error);
    if (!db.isOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TimingObserver observer;
    QTemporaryDir root;
    ExportRun run(observer, db);
    ExportInputs in;
    in.month = month;
    in.root = root.path() + QLatin1Char('/');
    in.municipio = QStringLiteral("035");
    in.empresa = QStringLiteral("1");
    run.prepare(in, QStringLiteral("2011"));
    std::printf("AE ... XE of %02d/2011 from %s\n", month, qPrintable(path));
    QElapsedTimer all;
    all.start();
    try {
        DOCUMENTOS_DESPESA_II(run);
    } catch (const ShownError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    std::printf("eight files: %.2f s\n", double(all.nsecsElapsed()) / 1e9);

    // EG's statement against the form joined to SITUACAO it replaced.
    try {
        QElapsedTimer t;
        t.start();
        const QList<QStringList> setBased = bench::rowsOf(db, paymentReversalsSql(run));
        const double setBasedTime = double(t.nsecsElapsed()) / 1e9;
        t.start();
        const QList<QStringList> joined = bench::rowsOf(db, bench::paymentReversalsBySituacao(run));
        const double joinedTime = double(t.nsecsElapsed()) / 1e9;
        std::printf("EG statement: set-based %.2f s, joined to SITUACAO %.2f s, %lld rows, %s\n",
                    setBasedTime, joinedTime, static_cast<long long>(setBased.size()),
                    setBased == joined ? "equal value for value" : "ROWS DIFFER");
        if (setBased != joined)
            return 1;
    } catch (const ShownError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}
