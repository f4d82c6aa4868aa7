#pragma once

#include "data/ExportInputs.h"
#include "data/OrganFilter.h"
#include "data/Sql.h"
#include "export/FileDefinition.h"
#include "export/InputChecks.h"

#include <QDate>
#include <QSqlDatabase>
#include <functional>

namespace kavra {

class ExportObserver;
class TextFile;

// What a group of files sees of the run: the inputs and run fields, the
// database, and the one file mechanism every file goes through.
class RunContext {
public:
    virtual ~RunContext() = default;

    virtual const ExportInputs& inputs() const = 0;
    virtual const QString& mexer() const = 0; // the financial year, four digits
    virtual QDate firstDay() const = 0;       // of the reference month
    virtual QDate lastDay() const = 0;
    virtual const QString& referenceStamp() const = 0; // YYYYMM of the reference month
    virtual QSqlDatabase database() const = 0;
    virtual ExportObserver& observer() = 0;

    // The file-start and file-end sequences around a statement's rows.
    void writeFile(const FileDefinition& definition);
    // The same sequence for rows the group computes itself: `load` runs where
    // the statement would and returns the row count, then `writeItem(i, out)`
    // writes row i, for i from 0.
    void writeFile(const FileDefinition& definition, const std::function<int()>& load,
                   const std::function<void(int, FileWriter&)>& writeItem);
    // The file sequence around the rows: `start` runs where the statement
    // would and returns the row count (0 when unknown), `writeNext` writes the
    // next row's records and returns false after the last.
    virtual void writeRows(const FileDefinition& definition, const std::function<int()>& start,
                           const std::function<bool(FileWriter&)>& writeNext) = 0;
    // A file produced elsewhere, listed as "Não Gerado por este Módulo".
    virtual void listFile(const QString& code, const QString& extension,
                          const QString& label) = 0;
    // Creates the folder ("00", or the month folder for an empty name) or ends the run.
    virtual void ensureFolder(const QString& folderName) = 0;
    virtual void logError(int seq, const QString& tipo, const QString& id, const QString& erro,
                          const QString& solucao) = 0;

    // Statement pieces bound to the run's values.
    QVariant municipioValue() const { return kavra::municipioValue(inputs().municipio); }
    Sql municipio() const { return Sql::param(municipioValue()); }
    Sql firstDayParam() const { return Sql::param(firstDay()); }
    Sql lastDayParam() const { return Sql::param(lastDay()); }
    // "<organ>.CODIGO_MUN_ORG = ?" for the run's municipality.
    Sql organCondition(const QString& organAlias = QStringLiteral("O")) const {
        return OrganFilter::condition(municipio(), organAlias);
    }
};

// What the rows of a file came to.
struct FileRows {
    int rows = 0;
    bool hasErrors = false; // a row logged a problem: "Dados incorretos"
};

// The rows of one file written into `file`: `start`, then `writeNext` until it
// returns false. `started` gets the row count start() gave and `wrote` follows
// each row. A database error becomes an ExportError naming the file.
FileRows writeAllRows(RunContext& run, TextFile& file, const std::function<int()>& start,
                      const std::function<bool(FileWriter&)>& writeNext,
                      const std::function<void(int)>& started, const std::function<void()>& wrote);

} // namespace kavra
