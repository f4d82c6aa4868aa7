#include "utilities/PayrollFile.h"

#include "data/FolderCodes.h"
#include "data/SaveFile.h"
#include "export/DataPacket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kavra {

namespace {

constexpr int kFields = 10;
constexpr qsizetype kMaxLine = 64 * 1024;

QString unquoted(const QString& field) {
    QString s = field.trimmed();
    s.remove(QLatin1Char('"'));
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

QString lineError(int line, const QString& what) {
    return QStringLiteral("Linha %1 do arquivo da folha: %2").arg(line).arg(what);
}

// One record; the error names what is wrong with it.
std::optional<PayrollFileRow> parseLine(const QString& line, int number, QString* error) {
    PayrollFileRow row;
    if (line.trimmed().isEmpty())
        return row;
    const QStringList f = line.split(QLatin1Char(','));
    if (f.size() < kFields) {
        *error = lineError(number, QStringLiteral("tem %1 campos, o registro da folha tem %2 ou "
                                                  "mais separados por vírgula.")
                                       .arg(f.size())
                                       .arg(kFields));
        return std::nullopt;
    }
    QString texts[5];
    for (int i = 0; i < 5; ++i) {
        texts[i] = unquoted(f[kTextFields[i].position - 1]);
        if (texts[i].size() > kTextFields[i].width) {
            *error = lineError(number,
                               QStringLiteral("o campo %1 (\"%2\") tem mais de %3 "
                                              "caracteres.")
                                   .arg(QString::fromUtf8(kTextFields[i].name), texts[i].left(40))
                                   .arg(kTextFields[i].width));
            return std::nullopt;
        }
    }
    row.arq = texts[0];
    row.mun = texts[1];
    row.orgao = texts[2];
    row.unid = texts[3];
    row.tipo = texts[4];

    const QString ref = f[5].trimmed();
    row.ref = ref.mid(4, 2) + QLatin1Char('/') + ref.left(4);
    const QString date = f[7].trimmed();
    row.data = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    if (date.size() != 8 || !row.data.isValid()) {
        *error = lineError(
            number,
            QStringLiteral("a data \"%1\" não é uma data válida (AAAAMMDD).").arg(date.left(20)));
        return std::nullopt;
    }
    row.valor = parseCurrency(f[9]);
    if (!row.valor) {
        *error = lineError(number, QStringLiteral("o valor \"%1\" não é um valor válido "
                                                  "(dígitos e ponto decimal, até 4 casas).")
                                       .arg(f[9].trimmed().left(20)));
        return std::nullopt;
    }
    return row;
}

} // namespace

std::optional<Currency> PayrollFile::total() const {
    std::optional<Currency> sum;
    for (const PayrollFileRow& r : rows)
        if (r.valor)
            sum = sum.value_or(0) + *r.valor;
    return sum;
}

PayrollFile readPayrollFile(const QString& path) {
    PayrollFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("O arquivo da folha não pôde ser aberto: %1\n%2")
                        .arg(path, file.errorString());
        return out;
    }
    if (file.size() > kMaxPayrollFileBytes) {
        out.error = QStringLiteral("O arquivo %1 tem %2 MB: não é um arquivo da folha de um mês.")
                        .arg(path)
                        .arg(file.size() / (1024 * 1024));
        return out;
    }
    QStringDecoder decode("windows-1252");
    int number = 0;
    while (!file.atEnd()) {
        const QByteArray bytes = file.readLine(kMaxLine + 1);
        ++number;
        if (bytes.size() > kMaxLine) {
            out.error =
                lineError(number, QStringLiteral("é longa demais para um registro da folha."));
            return out;
        }
        if (bytes.contains('\0')) {
            out.error = lineError(number, QStringLiteral("contém caracteres binários: o arquivo "
                                                         "não é um arquivo de texto da folha."));
            return out;
        }
        QString line = decode(bytes);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        std::optional<PayrollFileRow> row = parseLine(line, number, &out.error);
        if (!row)
            return out;
        out.rows << *row;
    }
    if (file.error() != QFileDevice::NoError)
        out.error =
            QStringLiteral("Erro ao ler o arquivo da folha %1:\n%2").arg(path, file.errorString());
    return out;
}

QString payrollWorkFilePath() {
    return CaminhoBase(QStringLiteral("TD")) + QStringLiteral("KAVRA_FOLHA.XML");
}

bool savePayrollWorkFile(const QString& path, const QList<PayrollFileRow>& rows,
                         QString* errorText) {
    DataPacket packet;
    for (const char* name : {"ARQ", "MUN", "ORGAO", "UNID", "REF"})
        packet.fields << DataPacketField{
            QString::fromLatin1(name), QStringLiteral("string"), 10, {}};
    packet.fields << DataPacketField{QStringLiteral("TIPO"), QStringLiteral("string"), 2, {}}
                  << DataPacketField{QStringLiteral("DATA"), QStringLiteral("date"), 0, {}}
                  << DataPacketField{QStringLiteral("VALOR"), QStringLiteral("r8"), 0,
                                     QStringLiteral("Money")};
    for (const PayrollFileRow& r : rows) {
        const QString valor =
            r.valor ? QString::number(double(*r.valor) / double(kCurrencyScale), 'f', 4)
                    : QString();
        packet.rows << QStringList{r.arq,
                                   r.mun,
                                   r.orgao,
                                   r.unid,
                                   r.ref,
                                   r.tipo,
                                   r.data.isValid() ? r.data.toString(QStringLiteral("yyyyMMdd"))
                                                    : QString(),
                                   valor};
    }
    // The definition tables folder may not exist yet on a fresh installation.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (errorText)
            *errorText = fileErrorText(QStringLiteral("gravar"), path,
                                       QStringLiteral("a pasta %1 não pôde ser criada").arg(folder));
        return false;
    }
    return writeDataPacket(path, packet, errorText);
}

} // namespace kavra
