#include "cli/FolderCheck.h"

#include "cli/CliOptions.h"
#include "export/check/CrossCheck.h"
#include "export/check/LayoutCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kavra::cli {

namespace {

// The municipality of the file's first record, when its layout carries one.
QString firstMunicipio(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = file.readLine(4096).split(',');
    if (fields.size() < 2)
        return {};
    const RecordLayout* layout = Layouts::builtIn().find(QByteArray(fields[0]).replace('"', ""));
    if (!layout || layout->fields.isEmpty() || layout->fields[0].kind != FieldRule::Municipio)
        return {};
    return QString::fromLatin1(QByteArray(fields[1]).replace('"', ""));
}

} // namespace

int checkFolder(const QString& folder, const QString& municipio, QTextStream& out,
                QTextStream& err) {
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable()) {
        err << "kavra-export: a pasta " << QDir::toNativeSeparators(folder)
            << " não pode ser lida\n";
        return ExitFailure;
    }
    const LayoutCheck check;
    QStringList files, notRegular;
    // System entries too: a device, a FIFO or a link to one named like an
    // export file is reported, never read (its reading would not end).
    for (const QString& name : dir.entryList(QDir::Files | QDir::System, QDir::Name)) {
        if (check.catalogueOf(name).isEmpty())
            continue;
        if (QFileInfo(dir.filePath(name)).isFile())
            files << name;
        else
            notRegular << name;
    }
    for (const QString& name : std::as_const(notRegular))
        out << name << ": não é um arquivo comum (dispositivo, fila ou atalho para um deles); "
                       "não foi conferido\n";

    QString compared = municipio.trimmed();
    for (qsizetype i = 0; compared.isEmpty() && i < files.size(); ++i)
        compared = firstMunicipio(dir.filePath(files[i]));

    qint64 faults = 0;
    for (const QString& name : files) {
        // The file name carries the reference month the file was written for.
        const QString stamp = name.mid(2, 6);
        faults += check.checkFile(dir.filePath(name), compared, stamp, [&](const LayoutFault& f) {
            out << f.file;
            if (f.line > 0)
                out << ':' << f.line;
            out << ": ";
            if (f.field > 0)
                out << "campo " << f.field << ": ";
            out << f.text << '\n';
        });
    }
    // The files checked against each other, per reference month present; a
    // pair whose files are not both here is not compared.
    QStringList stamps;
    for (const QString& name : files)
        if (!stamps.contains(name.mid(2, 6)))
            stamps << name.mid(2, 6);
    qint64 differences = 0;
    for (const QString& stamp : stamps) {
        const CrossCheckResult result =
            crossCheck(folder, stamp, [&](const QString& name) { return files.contains(name); });
        for (const QString& unreadable : result.unreadable)
            out << unreadable << '\n';
        differences += result.unreadable.size();
        for (const CrossDifference& d : explainDifferences(result, {}, {})) {
            out << d.documentFile << " x " << d.balanceFile << ": " << differenceLine(d) << '\n';
            ++differences;
        }
    }

    out << files.size() << " arquivo(s) conferido(s), ";
    if (faults == 0)
        out << "nenhum erro de leiaute";
    else
        out << faults << " erro(s) de leiaute";
    if (!notRegular.isEmpty())
        out << ", " << notRegular.size() << " não conferido(s)";
    out << ".\n";
    if (differences > 0)
        out << differences << " diferença(s) entre arquivos.\n";
    out.flush();
    return faults == 0 && notRegular.isEmpty() && differences == 0 ? ExitSuccess : ExitWithErrors;
}

} // namespace kavra::cli
