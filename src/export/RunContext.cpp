#include "export/RunContext.h"

#include "data/DatabaseError.h"
#include "data/Query.h"
#include "export/ExportError.h"
#include "export/TextFile.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <optional>

namespace kavra {

void RunContext::writeFile(const FileDefinition& definition) {
    // Rows are streamed from a forward-only cursor: a month of commitments is
    // never held in memory, and the statement runs once. Its row count is
    // therefore not known in advance; the file's bar counts rows as they come.
    std::optional<QSqlQuery> q;
    std::optional<Row> row;
    writeRows(
        definition,
        [&] {
            q.emplace(runStatement(database(), definition.statement));
            row.emplace(*q);
            return 0;
        },
        [&](FileWriter& writer) {
            if (!fetchNext(*q))
                return false;
            definition.writeRow(*row, writer);
            return true;
        });
}

void RunContext::writeFile(const FileDefinition& definition, const std::function<int()>& load,
                           const std::function<void(int, FileWriter&)>& writeItem) {
    int count = 0, next = 0;
    writeRows(
        definition, [&] { return count = load(); },
        [&](FileWriter& writer) {
            if (next >= count)
                return false;
            writeItem(next++, writer);
            return true;
        });
}

FileRows writeAllRows(RunContext& run, TextFile& file, const std::function<int()>& start,
                      const std::function<bool(FileWriter&)>& writeNext,
                      const std::function<void(int)>& started, const std::function<void()>& wrote) {
    FileRows result;
    try {
        started(start());
        FileWriter writer(run, file);
        while (writeNext(writer)) {
            ++result.rows;
            wrote();
        }
        result.hasErrors = writer.hasErrors();
    } catch (const DatabaseError& e) {
        throw ExportError(QStringLiteral("Erro ao ler da base de dados os dados do arquivo %1:\n%2")
                              .arg(QFileInfo(file.path()).fileName(), e.text()));
    }
    return result;
}

} // namespace kavra
