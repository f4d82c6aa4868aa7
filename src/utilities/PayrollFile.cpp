/*
 * Reads a payroll "FP" file of comma-separated text lines, each with at least ten fields, into
 * compact fixed-size rows. Each line's text widths, reference month, date and value are checked,
 * and the values are summed as the file is read. The first fault stops the read with an error that
 * names the line, and the rows read before it are kept. Rows become text only when asked for, by
 * the grid, the work file or the copy check. competences lists the distinct months found, and a
 * copy is refused when the file's records or its name belong to another month.
 */
#include "utilities/PayrollFile.h"

#include "data/DataPacket.h"
#include "data/FolderCodes.h"
#include "data/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace kavra {

namespace {

// Lines with fewer fields are refused. Fields past the tenth are ignored.
constexpr int kFields = 10;

QString fromFile(QByteArrayView bytes) {
    // Most fields are plain ASCII, which needs no converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decode("windows-1252");
    return decode(bytes);
}

// Blanks around a field and its double quotes go; Windows-1252 has one byte a
// character, so widths count bytes.
QByteArray unquoted(QByteArrayView field) {
    QByteArray s = field.trimmed().toByteArray();
    // Every double quote is removed, inner ones included, so "AB"C" becomes ABC.
    s.replace('"', QByteArrayView());
    return s;
}

struct FieldRule {
    int position; // 1-based
    const char* name;
    int width;
};

// The text fields the list keeps and their widths.
constexpr FieldRule kTextFields[] = {
    {1, "ARQUIVO", 10}, {2, "MUNICIPIO", 10}, {4, "ÓRGÃO", 10}, {5, "UNIDADE", 10}, {7, "TIPO", 2},
};
// Each text field gets its own slot in Packed::text, at multiples of 10 and in kTextFields order,
// with TIPO's two bytes at offset 40. parseLine keeps every length within its slot's width.
constexpr int kTextOffset[] = {0, 10, 20, 30, 40};

QString lineError(qint64 line, const QString& what) {
    return QStringLiteral("Linha %1 do arquivo da folha: %2").arg(line).arg(what);
}

// Digits only, as a number; -1 for anything else.
qint32 digitsValue(QByteArrayView text) {
    // Nine digits at most keeps the value below 10^9, inside qint32. For example, "202403" gives
    // 202403, and "2024a3" gives -1.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    qint32 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

PayrollFileRow PayrollFile::row(qsizetype i) const {
    const Packed& p = m_rows[size_t(i)];
    PayrollFileRow r;
    // A zero reference marks a blank line stored as a zeroed row, which expands to an empty
    // PayrollFileRow.
    if (p.ref == 0)
        return r;
    QString* texts[] = {&r.arq, &r.mun, &r.orgao, &r.unid, &r.tipo};
    for (int f = 0; f < 5; ++f)
        *texts[f] = fromFile(QByteArrayView(p.text + kTextOffset[f], p.length[f]));
    // For example, a reference of 202403 is shown as "03/2024".
    r.ref = QStringLiteral("%1/%2").arg(p.ref % 100, 2, 10, QLatin1Char('0')).arg(p.ref / 100);
    // For example, 20240315 becomes QDate(2024, 3, 15). parseLine accepted only valid dates.
    r.data = QDate(p.data / 10000, p.data / 100 % 100, p.data % 100);
    if (p.valued)
        r.valor = p.valor;
    return r;
}

QList<int> PayrollFile::competences() const {
    QList<int> found;
    // Blank-line rows are skipped and each month is kept once before sorting, so [202403, 202402,
    // 202403] gives [202402, 202403].
    for (const Packed& p : m_rows)
        if (p.ref != 0 && !found.contains(p.ref))
            found << p.ref;
    std::sort(found.begin(), found.end());
    return found;
}

bool PayrollFile::parseLine(QByteArrayView line, qint64 number, Packed& row, QString* error) {
    // Zeroing first means a blank line leaves ref 0 and valued false, and every text length starts
    // at 0.
    std::memset(&row, 0, sizeof row);
    if (line.trimmed().isEmpty())
        return true;
    QList<QByteArrayView> f;
    for (qsizetype from = 0;;) {
        const qsizetype comma = line.indexOf(',', from);
        // Fields are split at each comma, so a trailing comma adds an empty last field: "a,b,"
        // gives three fields.
        f << line.sliced(from, (comma < 0 ? line.size() : comma) - from);
        if (comma < 0)
            break;
        from = comma + 1;
    }
    if (f.size() < kFields) {
        *error = lineError(number, QStringLiteral("tem %1 campos, o registro da folha tem %2 ou "
                                                  "mais separados por vírgula.")
                                       .arg(f.size())
                                       .arg(kFields));
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        // Fields 1, 2, 4, 5 and 7 are kept as text, 6 is the reference, 8 the date and 10 the
        // value. Fields 3 and 9 are never read.
        const QByteArray text = unquoted(f[kTextFields[i].position - 1]);
        // Width is counted in bytes after unquoting. An over-wide field is refused rather than
        // cut, and the message quotes at most 40 bytes of it.
        if (text.size() > kTextFields[i].width) {
            *error = lineError(number,
                               QStringLiteral("o campo %1 (\"%2\") tem mais de %3 "
                                              "caracteres.")
                                   .arg(QString::fromUtf8(kTextFields[i].name),
                                        fromFile(text.left(40)))
                                   .arg(kTextFields[i].width));
            return false;
        }
        std::memcpy(row.text + kTextOffset[i], text.constData(), size_t(text.size()));
        // The slot holds no terminator. Its length is stored separately and always fits quint8,
        // since no width exceeds 10.
        row.length[i] = quint8(text.size());
    }
    const QByteArrayView ref = f[5].trimmed();
    // Exactly six digits with a month part from 1 to 12 are required: "202413" and "20243" are
    // refused. The year part is only required to be digits.
    row.ref = ref.size() == 6 ? digitsValue(ref) : -1;
    if (row.ref < 0 || row.ref % 100 < 1 || row.ref % 100 > 12) {
        *error = lineError(number, QStringLiteral("a referência \"%1\" não é um mês válido "
                                                  "(AAAAMM).")
                                       .arg(fromFile(ref.first(qMin<qsizetype>(ref.size(), 20)))));
        return false;
    }
    const QByteArrayView date = f[7].trimmed();
    // Exactly eight digits forming a real calendar date are required, so "20240230" is refused.
    row.data = date.size() == 8 ? digitsValue(date) : -1;
    if (row.data < 0 || !QDate(row.data / 10000, row.data / 100 % 100, row.data % 100).isValid()) {
        *error = lineError(
            number,
            QStringLiteral("a data \"%1\" não é uma data válida (AAAAMMDD).").arg(fromFile(date.first(qMin<qsizetype>(date.size(), 20)))));
        return false;
    }
    // The tenth field goes through parseCurrency, so "1234.56" is accepted and "1234,56" is
    // refused.
    const std::optional<Currency> valor = parseCurrency(fromFile(f[9]));
    if (!valor) {
        *error = lineError(number, QStringLiteral("o valor \"%1\" não é um valor válido "
                                                  "(dígitos e ponto decimal, até 4 casas).")
                                       .arg(fromFile(f[9].trimmed().toByteArray().left(20))));
        return false;
    }
    // valued is set only after every check has passed, and only such rows enter the total.
    row.valued = true;
    row.valor = *valor;
    return true;
}

PayrollFile readPayrollFile(const QString& path) {
    PayrollFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("O arquivo da folha não pôde ser aberto: %1\n%2")
                        .arg(path, file.errorString());
        return out;
    }
    // The size limit is checked before any line is read.
    if (file.size() > kMaxPayrollFileBytes) {
        out.error = QStringLiteral("O arquivo %1 tem %2 MB: não é um arquivo da folha de um mês.")
                        .arg(path)
                        .arg(file.size() / (1024 * 1024));
        return out;
    }
    qint64 number = 0;
    // One buffer for every line: a line is never held longer than its parsing.
    QByteArray buffer(kMaxPayrollLineBytes + 2, Qt::Uninitialized);
    while (!file.atEnd()) {
        ++number;
        // readLine() gives at most size - 1 bytes: room for one byte past the
        // limit tells an over-long line, which is refused at its own number
        // rather than read as two records.
        const qint64 got = file.readLine(buffer.data(), buffer.size());
        // A negative count stops the loop. The device error is then reported after it.
        if (got < 0)
            break;
        if (got > kMaxPayrollLineBytes) {
            out.error = lineError(number, QStringLiteral("é longa demais para um registro da folha "
                                                         "(mais de %1 bytes).")
                                              .arg(kMaxPayrollLineBytes));
            return out;
        }
        QByteArrayView line(buffer.constData(), got);
        // A NUL byte marks a binary file, and the read stops at that line.
        if (line.contains('\0')) {
            out.error = lineError(number, QStringLiteral("contém caracteres binários: o arquivo "
                                                         "não é um arquivo de texto da folha."));
            return out;
        }
        // Both "\n" and "\r\n" line endings are removed before parsing.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        PayrollFile::Packed row;
        // parseLine writes straight into out.error. The rows already read stay in out.
        if (!PayrollFile::parseLine(line, number, row, &out.error))
            return out;
        if (row.valued) {
            // The running total starts from 0 at the first valued row. A file with no valued rows
            // keeps no total at all.
            const std::optional<Currency> total = addAmounts(out.m_total.value_or(0), row.valor);
            if (!total) {
                out.error = lineError(
                    number, QStringLiteral("a soma dos valores passa de %1, o maior total que a "
                                           "coluna VALOR comporta.")
                                .arg(QLatin1String(kMaxCurrencyText)));
                return out;
            }
            out.m_total = total;
        }
        // Each accepted line is stored, blank ones included, so list row i is file line i + 1.
        out.m_rows.push_back(row);
    }
    if (file.error() != QFileDevice::NoError)
        out.error =
            QStringLiteral("Erro ao ler o arquivo da folha %1:\n%2").arg(path, file.errorString());
    return out;
}

QString competenceRefusal(const QList<int>& competences, int month, int year) {
    // For example, year 2024 and month 3 give the reference 202403. Competences [202402, 202403]
    // then yield "02/2024" in the refusal.
    const int reference = year * 100 + month;
    QStringList others;
    for (int c : competences)
        if (c != reference)
            others << QStringLiteral("%1/%2").arg(c % 100, 2, 10, QLatin1Char('0')).arg(c / 100);
    if (others.isEmpty())
        return {};
    return QStringLiteral("O Arquivo da Folha é da Competência %1, diferente do Mês de "
                          "Referência %2/%3!\nEscolha o arquivo da folha do mês de referência.")
        .arg(others.join(QStringLiteral(", ")))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year);
}

QString payrollCopyRefusal(const QString& source, int month, int year) {
    // The whole file is read again on each check. A file that fails to read is refused with its
    // own error appended.
    const PayrollFile file = readPayrollFile(source);
    if (!file.ok())
        return QStringLiteral("O arquivo não foi copiado: não é um arquivo da folha válido.\n") +
               file.error;
    QString refusal = competenceRefusal(file.competences(), month, year);
    if (refusal.isEmpty()) {
        // The court reads the month from the name as well.
        static const QRegularExpression named(QStringLiteral("^FP([0-9]{6})\\.CPF$"),
                                              QRegularExpression::CaseInsensitiveOption);
        const auto m = named.match(QFileInfo(source).fileName());
        const QString stamp = QStringLiteral("%1%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
        if (m.hasMatch() && m.captured(1) != stamp)
            refusal = QStringLiteral("O nome do arquivo %1 é de outra competência que o Mês de "
                                     "Referência %2/%3!")
                          .arg(QFileInfo(source).fileName())
                          .arg(month, 2, 10, QLatin1Char('0'))
                          .arg(year);
    }
    // An empty refusal stays empty so the copy may proceed. Any other refusal gets the not-copied
    // heading.
    return refusal.isEmpty() ? refusal : QStringLiteral("O arquivo não foi copiado.\n") + refusal;
}

QString payrollWorkFilePath() {
    return CaminhoBase(QStringLiteral("TD")) + QStringLiteral("KAVRA_FOLHA.XML");
}

bool savePayrollWorkFile(const QString& path, const PayrollFile& file, QString* errorText) {
    QList<DataPacketField> fields;
    // REF is written as the "MM/YYYY" text that row builds, not as the packed number.
    for (const char* name : {"ARQ", "MUN", "ORGAO", "UNID", "REF"})
        fields << DataPacketField{QString::fromLatin1(name), QStringLiteral("string"), 10, {}};
    fields << DataPacketField{QStringLiteral("TIPO"), QStringLiteral("string"), 2, {}}
           << DataPacketField{QStringLiteral("DATA"), QStringLiteral("date"), 0, {}}
           << DataPacketField{QStringLiteral("VALOR"), QStringLiteral("r8"), 0,
                              QStringLiteral("Money")};
    const auto values = [&](qsizetype i) {
        const PayrollFileRow r = file.row(i);
        const QString valor =
            r.valor ? QString::number(double(*r.valor) / double(kCurrencyScale), 'f', 4)
                    : QString();
        return QStringList{r.arq,
                           r.mun,
                           r.orgao,
                           r.unid,
                           r.ref,
                           r.tipo,
                           r.data.isValid() ? r.data.toString(QStringLiteral("yyyyMMdd"))
                                            : QString(),
                           valor};
    };
    // The definition tables folder may not exist yet on a fresh installation.
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        if (errorText)
            *errorText = fileErrorText(QStringLiteral("gravar"), path,
                                       QStringLiteral("a pasta %1 não pôde ser criada").arg(folder));
        return false;
    }
    // values is called once for each index from 0 to file.size() - 1, blank-line rows included.
    return writeDataPacket(path, fields, file.size(), values, errorText);
}

} // namespace kavra
