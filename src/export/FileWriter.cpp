#include "export/FileWriter.h"

#include "export/RunContext.h"
#include "export/TextFile.h"

#include <QFileInfo>
#include <QStringList>

namespace kavra {

namespace {
// The log's group for records left out for an amount without a decimal form.
constexpr int kSeqValorInvalido = 0;
} // namespace

void FileWriter::write(const Record& record) {
    ++m_records;
    if (!record.invalidFields().isEmpty()) {
        // No made-up number goes to the court: the record stays out and the
        // user is told where it came from.
        QStringList fields;
        for (int f : record.invalidFields())
            fields << QString::number(f);
        const QString type = record.line().section(QLatin1Char(','), 0, 0).remove(QLatin1Char('"'));
        error(kSeqValorInvalido, QStringLiteral("VALOR INVÁLIDO"),
              QStringLiteral("ARQUIVO: %1 REGISTRO: %2")
                  .arg(QFileInfo(m_file.path()).fileName())
                  .arg(m_records),
              QStringLiteral("O registro %1 tem um valor não numérico (infinito ou indefinido) no "
                             "campo %2 e não foi gravado no arquivo.")
                  .arg(type, fields.join(QStringLiteral(", "))),
              QStringLiteral("Confira na base de dados os valores de origem deste registro e "
                             "gere os arquivos novamente."));
        return;
    }
    m_file.writeLine(record.line());
}

void FileWriter::error(int seq, const QString& tipo, const QString& id, const QString& erro,
                       const QString& solucao) {
    m_run.logError(seq, tipo, id, erro, solucao);
    m_hasErrors = true;
}

} // namespace kavra
