/*
 * Prepares a one-month export benchmark. It parses the run's options, then makes sure a generated
 * host database sits under the run folder, reusing one if it exists. It writes the Velt.ini the
 * export reads and builds the export program's arguments for the chosen month. Parsing comes
 * first, since its dir, scale and month feed every later step.
 */
#include "MonthDelivery.h"

#include "HostDatabaseGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace kavra::bench {

// Options come as flag/value pairs. Only --server stands alone, and only when timed; untimed runs
// reject --server, --runs and --jobs.
bool parseMonthBenchOptions(const QStringList& args, bool timed, const QString& binDir,
                            MonthBenchOptions& o) {
    for (int i = 0; i < args.size(); ++i) {
        if (timed && args[i] == QLatin1String("--server")) {
            o.server = true;
            continue;
        }
        // A flag with no value after it fails the whole parse.
        if (i + 1 >= args.size())
            return false;
        const QString& a = args[i];
        const QString value = args[++i];
        if (a == QLatin1String("--dir"))
            o.dir = value;
        else if (a == QLatin1String("--scale"))
            o.scale = value.toInt();
        else if (timed && a == QLatin1String("--runs"))
            o.runs = value.toInt();
        else if (timed && a == QLatin1String("--jobs")) {
            // --jobs replaces earlier values, so "1,4,8" gives [1, 4, 8], while "2,x" or "-1"
            // fails.
            o.jobs.clear();
            for (const QString& n : value.split(QLatin1Char(','))) {
                bool ok = false;
                o.jobs << n.toInt(&ok);
                if (!ok || o.jobs.last() < 0)
                    return false;
            }
        }
        else if (a == QLatin1String("--month"))
            o.month = value.toInt();
        else if (a == QLatin1String("--export"))
            o.exportProgram = value;
        else
            return false;
    }
    // toInt gives 0 for non-numbers, so a bad --scale, --runs or --month is caught here.
    if (o.scale < 1 || o.runs < 1 || o.month < 1 || o.month > 12)
        return false;
    const QDir here(binDir);
    // Defaults sit beside the binary, so scale 3 gives binDir/month-scale3.
    if (o.dir.isEmpty())
        o.dir = here.filePath(QStringLiteral("month-scale%1").arg(o.scale));
    if (o.exportProgram.isEmpty())
        o.exportProgram = here.filePath(QStringLiteral("../src/cli/kavra-export"));
    // Made absolute so the database path, Velt.ini and the export's arguments do not depend on the
    // working directory.
    o.dir = QDir(o.dir).absolutePath();
    return true;
}

QString benchDatabasePath(const QString& dir) {
    return dir + QStringLiteral("/dados/ARQ2011/VELT2011.FDB");
}

bool ensureBenchDatabase(const QString& dir, int scale, QString* error) {
    const QString database = benchDatabasePath(dir);
    // Only the file's existence is checked, so a database made at another scale is reused as it
    // is.
    if (!QFile::exists(database)) {
        QElapsedTimer timer;
        timer.start();
        GeneratedCounts counts;
        if (!generateHostDatabase(database, scale, &counts, error))
            return false;
        std::printf("generated %s (scale %d) in %.1f s\n", qPrintable(database), scale,
                    double(timer.elapsed()) / 1000.0);
    } else {
        std::printf("database %s (reused; delete it to generate it again)\n", qPrintable(database));
    }
    return true;
}

bool writeVeltIni(const QString& dir, const QString& host, QString* error) {
    // The export logs in with Velt.ini's user and password, here the defaults
    // (not written there). On the server's own machine its folder is the
    // program's data folder too.
    QFile ini(dir + QStringLiteral("/Velt.ini"));
    // %1 is dir, %2 host and %3 the server folder. An empty host leaves Diretorio_Servidor empty.
    // Lines end in CRLF.
    const QByteArray text =
        QStringLiteral("[VELT]\r\nAno=2011\r\nServidor=%2\r\nSO_Servidor=LINUX\r\n"
                       "Caminho_Base_Dados=%1/dados/\r\nDiretorio_Servidor=%3\r\n")
            .arg(dir, host, host.isEmpty() ? QString() : dir + QStringLiteral("/dados/"))
            .toUtf8();
    // A short write or failed flush also fails, reporting the file name and its error text.
    if (!ini.open(QIODevice::WriteOnly) || ini.write(text) != text.size() || !ini.flush()) {
        *error = QStringLiteral("%1: %2").arg(ini.fileName(), ini.errorString());
        return false;
    }
    return true;
}

QStringList monthlyDeliveryArgs(const QString& dir, int month) {
    // The month is zero-padded, so 3 gives "03". Its export folder is created before the export
    // runs.
    const QString monthFolder = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    QDir().mkpath(dir + QStringLiteral("/export/") + monthFolder);
    // Municipality 035 matches the generated database's municipality 35.
    return {QStringLiteral("--program-dir"),   dir,
            QStringLiteral("--month"),         monthFolder,
            QStringLiteral("--tipo-entidade"), QStringLiteral("0"),
            QStringLiteral("--root"),          dir + QStringLiteral("/export/"),
            QStringLiteral("--municipio"),     QStringLiteral("035"),
            QStringLiteral("--empresa"),       QStringLiteral("1"),
            QStringLiteral("--licitacoes"),    QStringLiteral("--contratos"),
            QStringLiteral("--obras"),         QStringLiteral("--patrimonio"),
            QStringLiteral("--pessoal")};
}

} // namespace kavra::bench
