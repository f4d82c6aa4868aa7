#pragma once

#include "export/Record.h"
#include "export/Row.h"
#include "export/Sql.h"

#include <QString>
#include <functional>

namespace kavra {

class RunContext;
class TextFile;

// Handed to a generator for each row of its statement: writes the row's
// records and logs the problems found in it.
class FileWriter {
public:
    FileWriter(RunContext& run, TextFile& file) : m_run(run), m_file(file) {}
    // A record with an amount that has no decimal form is logged and left out.
    void write(const Record& record);
    // ESCREVE_ERRO, and the file ends as "Dados incorretos".
    void error(int seq, const QString& tipo, const QString& id, const QString& erro,
               const QString& solucao);
    const RunContext& run() const { return m_run; }
    bool hasErrors() const { return m_hasErrors; }

private:
    RunContext& m_run;
    TextFile& m_file;
    bool m_hasErrors = false;
    int m_records = 0; // records offered, written or not
};

// One export file: where it goes, what it asks the database and how a row becomes records.
struct FileSpec {
    QString code;      // two letters, e.g. "RC"
    QString extension; // with its dot, e.g. ".CTR"
    QString label;     // status label while the file is written
    Sql statement;
    std::function<void(const Row&, FileWriter&)> writeRow;
    QString folderName;      // "00" for the opening budget; empty for the month folder
    bool driverFile = false; // written by the run itself: its rows count as "exported"
};

} // namespace kavra
