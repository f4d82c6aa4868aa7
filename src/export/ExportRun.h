#pragma once

#include "export/ErrorLog.h"
#include "export/ExportInputs.h"
#include "export/ExportObserver.h"
#include "export/Record.h"
#include "export/Row.h"
#include "export/StatusList.h"

#include <QSqlDatabase>
#include <QVariantList>
#include <atomic>
#include <functional>

namespace kavra {

class ExportRun;
class FolderLock;
class TextFile;

// Handed to a generator for each row of its query: writes the row's records and
// logs the problems found in it.
class FileWriter {
public:
    FileWriter(ExportRun& run, TextFile& file) : m_run(run), m_file(file) {}
    void write(const Record& record);
    // ESCREVE_ERRO, and the file ends as "Dados incorretos".
    void error(int seq, const QString& tipo, const QString& id, const QString& erro,
               const QString& solucao);
    const ExportRun& run() const { return m_run; }
    bool hasErrors() const { return m_hasErrors; }

private:
    ExportRun& m_run;
    TextFile& m_file;
    bool m_hasErrors = false;
    int m_records = 0; // records offered, written or not
};

// One export file: where it goes, what it asks the database and how a row becomes records.
struct FileSpec {
    QString code;      // two letters, e.g. "RC"
    QString extension; // with its dot, e.g. ".CTR"
    QString label;     // status label while the file is written
    QString sql;
    QVariantList binds; // values for the statement's "?" placeholders
    std::function<void(const Row&, FileWriter&)> writeRow;
    QString folderName;     // "00" for the opening budget; empty for the month folder
    bool skipQuery = false; // reported as "Nenhuma Informação" without asking the database
    bool driverFile = false; // written by the run itself: its rows count as "exported"
};

enum class RunResult { Success, WithErrors, NothingExported, Refused, Failed, Cancelled };

// The export run: checks, settings, the fixed order of files, cancelling and
// the closing message. Front ends drive it through ExportObserver.
class ExportRun {
public:
    ExportRun(ExportObserver& observer, const QSqlDatabase& database);
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;

    // The whole run for the inputs and the financial year `mexer`.
    RunResult run(const ExportInputs& inputs, const QString& mexer);
    // Sets the inputs and run fields (reference dates, stamp) without checks or
    // files: the start of run(), and the way to drive one group on its own.
    // False when the month or the year cannot give dates.
    bool prepare(const ExportInputs& inputs, const QString& mexer);
    // The groups of files that this version does not write yet, for the inputs.
    static QStringList groupsNotWrittenYet(const ExportInputs& inputs);
    // "Cancelar": seen at the next file end. Safe from a signal handler.
    void requestCancel() { m_parar.store(true); }

    StatusList& statusList() { return m_status; }
    const ErrorLog& errorLog() const { return m_log; }
    bool visualizarErrosVisible() const { return m_visualizarErros; }

    // Run fields offered to the generators.
    const ExportInputs& inputs() const { return m_in; }
    const QString& mexer() const { return m_mexer; }
    const QString& sDtIni() const { return m_dtIni; }
    const QString& sDtFim() const { return m_dtFim; }
    const QString& referenceStamp() const { return m_stamp; }
    QString monthFolderName() const;
    // The municipality code as the statements bind it.
    QVariant municipio() const;
    QSqlDatabase database() const { return m_db; }

    // File mechanism shared by every generator.
    void writeFile(const FileSpec& spec);
    // The same file sequence for rows the generator computes itself instead of a
    // query (spec.sql unused): `load` runs where the query would and returns the
    // row count, then `writeItem(i, writer)` writes row i, for i from 0.
    void writeFile(const FileSpec& spec, const std::function<int()>& load,
                   const std::function<void(int, FileWriter&)>& writeItem);
    void listFile(const QString& code, const QString& extension, const QString& label);
    QString folderPath(const QString& folderName) const;
    QString filePath(const QString& folderName, const QString& code,
                     const QString& extension) const;
    void ensureFolder(const QString& folderName);
    void checkCancel();
    void logError(int seq, const QString& tipo, const QString& id, const QString& erro,
                  const QString& solucao);

    // Reference dates of a month: 'DD.MM.YYYY' with the apostrophes.
    static QString firstDay(int month, int year);
    static QString lastDay(int month, int year);
    static QString monthFolder(const QString& root, const QString& folderName);

    ExportObserver& observer() { return m_observer; }

    // Group operations, each in its own source under files/, in run order.
    void ARQUIVOS_ORCAMENTO(const QString& pasta); // OR, UO (.BAS), DO..PG (.ORC)
    void ARQUIVOS_BASICOS();                      // GE, CB, XC, UG, OD (.BAS)
    void BALANCETES();                            // BR, BD, RX, DX (.BAL)
    void ARQUIVOS_FOLHA();                        // the nine .CPF names, listed only
    void ARQUIVO_RESPONSAVEIS();                  // RC (.CTR)

private:
    bool checkInputs();
    RunResult produceRun(FolderLock& monthLock, FolderLock& openingLock);
    void lockFolder(FolderLock& lock, const QString& folderName);
    void saveLog();
    bool preconditionFound(const QString& sql);
    void produceFiles();
    void setLabel(const QString& label);
    void advanceTodos();
    void notifyProgress();
    void cleanUp();
    void show(const QString& caption, const QString& text, MessageIcon icon);

    ExportObserver& m_observer;
    QSqlDatabase m_db;
    StatusList m_status;
    ErrorLog m_log;
    ExportInputs m_in;
    QString m_mexer, m_dtIni, m_dtFim, m_stamp;
    RunProgress m_progress;
    std::atomic<bool> m_parar{false};
    bool m_exported = false;
    bool m_visualizarErros = false;
};

} // namespace kavra
