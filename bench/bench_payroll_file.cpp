// Peak memory of the payroll comparison's "Processar" on a large payroll file:
// the file read, its total, and the work file KAVRA_FOLHA.XML written.
#include "utilities/PayrollFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

using namespace kavra;

namespace {

// A month's FP file of about `megabytes` MB: one record per employee.
bool generate(const QString& path, qint64 megabytes) {
    // Writes a synthetic FP file made of quoted CSV-like records ending in CRLF, one per employee
    // number n. For n = 1 the amount field is 100 + 7919 % 99900 = 8019 with cents "01", that is
    // 8019.01, and the padded fields are "0000001" and "00000000001".
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block;
    // size counts the bytes written so far, so the loop stops after the first line that reaches
    // megabytes MiB and the file runs a little over. Zero or a negative size gives an empty file.
    for (qint64 n = 1, size = 0; size < megabytes * 1024 * 1024; ++n) {
        const QByteArray line =
            QStringLiteral("\"958\",\"035\",201100,\"01\",\"02\",201103,\"AN\",20110331,%1,%2.%3,"
                           "\"SERVIDOR NUMERO %4\",\"%5\"\r\n")
                .arg(n)
                .arg(100 + n * 7919 % 99900)
                .arg(n % 100, 2, 10, QLatin1Char('0'))
                .arg(n, 7, 10, QLatin1Char('0'))
                .arg(n, 11, 10, QLatin1Char('0'))
                .toLatin1();
        block += line;
        size += line.size();
        // Flushing after each block of more than 1 MiB keeps the generator's own memory small;
        // what is left in the last block is written at the end.
        if (block.size() > (1 << 20)) {
            if (file.write(block) != block.size())
                return false;
            block.clear();
        }
    }
    return file.write(block) == block.size() && file.flush();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads a payroll file as \"Processar\" does and prints the peak memory."));
    parser.addHelpOption();
    const QCommandLineOption fileOption(QStringLiteral("file"),
                                        QStringLiteral("The FP file (made when missing)."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption sizeOption(QStringLiteral("megabytes"),
                                        QStringLiteral("Size of a file made (default 60)."),
                                        QStringLiteral("N"), QStringLiteral("60"));
    const QCommandLineOption workOption(QStringLiteral("work"),
                                        QStringLiteral("Where the work file goes (default: a "
                                                       "temporary folder)."),
                                        QStringLiteral("PATH"));
    parser.addOptions({fileOption, sizeOption, workOption});
    parser.process(app);
    QTextStream out(stdout);

    // Without --file, both the generated file and the work file go into this folder, which is
    // deleted when main returns.
    QTemporaryDir work;
    const QString path =
        parser.isSet(fileOption) ? parser.value(fileOption) : work.filePath(QStringLiteral("FP201103.CPF"));
    // A file that already exists is read as it is, and --megabytes is then ignored.
    if (!QFileInfo::exists(path) && !generate(path, parser.value(sizeOption).toLongLong())) {
        out << "cannot write " << path << '\n';
        return 1;
    }
    // The generator's own memory is not the reading's.
    struct rusage before {};
    // ru_maxrss is the process's peak so far, in KiB on Linux, so the later reading can never be
    // lower than this one. When generating costs more than reading, the later figure shows the
    // generator's peak, and this value tells the two apart.
    getrusage(RUSAGE_SELF, &before);

    QElapsedTimer timer;
    timer.start();
    const PayrollFile file = readPayrollFile(path);
    QString error = file.error;
    // The work file is written only after a read that worked, and a failure while saving replaces
    // the empty error.
    if (file.ok())
        savePayrollWorkFile(parser.isSet(workOption)
                                ? parser.value(workOption)
                                : work.filePath(QStringLiteral("KAVRA_FOLHA.XML")),
                            file, &error);
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    out << "file: " << QFileInfo(path).size() / 1024 << " KiB, " << file.size() << " lines\n"
        << "total: " << currencyGrouped(file.total().value_or(0)) << '\n'
        << "time: " << timer.elapsed() << " ms\n"
        << "peak memory: " << after.ru_maxrss << " KiB (before reading: " << before.ru_maxrss
        << " KiB)\n";
    if (!error.isEmpty())
        out << "error: " << error << '\n';
    // Exits 1 when either the read or the save reported an error.
    return error.isEmpty() ? 0 : 1;
}
