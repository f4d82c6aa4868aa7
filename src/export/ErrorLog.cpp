/*
 * Keeps the run's error log in memory and mirrors it to LOG_ERROS.XML in the program folder as a
 * six-column data packet. ESCREVE_ERRO truncates an entry, drops it when its TIPO and ID pair is
 * already logged, and otherwise appends it and marks the log as unsaved. save writes every entry
 * and clears that mark; saveIfChanged skips the write when the mark is clear; reset empties the
 * log and writes the empty file at once. load replaces the entries with a file's rows, reading
 * each column by its name.
 */
#include "export/ErrorLog.h"

#include "data/DataPacket.h"
#include "data/ProgramFolder.h"

#include <QFile>

namespace kavra {

namespace {
// Column layout shared by save and load: SEQ, STATUS, TIPO, ID, ERRO and SOLUCAO, with the widths
// the entries are cut to and a fourth value only on SOLUCAO.
DataPacket emptyPacket() {
    DataPacket p;
    p.fields = {
        {QStringLiteral("SEQ"), QStringLiteral("i4"), 0, {}},
        {QStringLiteral("STATUS"), QStringLiteral("string"), 1, {}},
        {QStringLiteral("TIPO"), QStringLiteral("string"), ErrorLog::kTipoWidth, {}},
        {QStringLiteral("ID"), QStringLiteral("string"), ErrorLog::kIdWidth, {}},
        {QStringLiteral("ERRO"), QStringLiteral("string"), ErrorLog::kErroWidth, {}},
        {QStringLiteral("SOLUCAO"), QStringLiteral("bin.hex"), 1, QStringLiteral("Text")},
    };
    return p;
}
} // namespace

QString ErrorLog::filePath() {
    return programFile(QStringLiteral("LOG_ERROS.XML"));
}

bool ErrorLog::ESCREVE_ERRO(int seq, const QString& tipo, const QString& id, const QString& erro,
                            const QString& solucao) {
    // Cut before the duplicate test, so two IDs that differ only after the 60th character count as
    // the same entry.
    const QString t = tipo.left(kTipoWidth);
    const QString i = id.left(kIdWidth);
    for (const ErrorLogEntry& e : std::as_const(m_entries))
        if (e.tipo.compare(t, Qt::CaseInsensitive) == 0 && e.id.compare(i, Qt::CaseInsensitive) == 0)
            return false;
    // ERRO is cut to 256 characters; SOLUCAO is kept whole.
    m_entries.append({seq, QStringLiteral("E"), t, i, erro.left(kErroWidth), solucao});
    m_runError = true;
    m_unsaved = true;
    return true;
}

bool ErrorLog::reset(QString* errorText) {
    m_entries.clear();
    m_runError = false;
    m_unsaved = false;
    return save(errorText);
}

bool ErrorLog::save(QString* errorText) {
    DataPacket p = emptyPacket();
    for (const ErrorLogEntry& e : std::as_const(m_entries))
        p.rows.append({QString::number(e.seq), e.status, e.tipo, e.id, e.erro, e.solucao});
    if (!writeDataPacket(filePath(), p, errorText))
        return false;
    m_unsaved = false;
    return true;
}

bool ErrorLog::saveIfChanged(QString* errorText) {
    return !m_unsaved || save(errorText);
}

// Leaves the run error flag and the unsaved mark as they were.
bool ErrorLog::load(const QString& path, QString* errorText) {
    const auto packet = readDataPacket(path, errorText);
    if (!packet)
        return false;
    // Cleared only after the read succeeded, so a failed load keeps the current entries.
    m_entries.clear();
    auto col = [&](const QStringList& row, const char* name) {
        // An index outside the row gives an empty string (QList::value), which toInt turns into a
        // SEQ of 0.
        return row.value(packet->fieldIndex(QLatin1String(name)));
    };
    for (const QStringList& row : packet->rows)
        m_entries.append({col(row, "SEQ").toInt(), col(row, "STATUS"), col(row, "TIPO"),
                          col(row, "ID"), col(row, "ERRO"), col(row, "SOLUCAO")});
    return true;
}

} // namespace kavra
