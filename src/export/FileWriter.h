#pragma once

#include "export/Record.h"

#include <QString>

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

} // namespace kavra
