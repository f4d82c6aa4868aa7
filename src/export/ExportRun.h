#pragma once

#include "export/ErrorLog.h"
#include "export/ExportInputs.h"
#include "export/ExportObserver.h"
#include "export/InputChecks.h"
#include "export/RunContext.h"
#include "export/StatusList.h"

#include <QSet>
#include <QSqlDatabase>
#include <atomic>

namespace kavra {

class FolderLock;
class Layouts;

enum class RunResult { Success, WithErrors, NothingExported, Refused, Failed, Cancelled };

// The run's outcome in the words of its closing messages: "Arquivos Gerados Com Erro".
QString resultText(RunResult result);

// The export run: checks, settings, the fixed order of file groups, cancelling
// and the closing message. Front ends drive it through ExportObserver; the
// groups see it as their RunContext.
class ExportRun : public RunContext {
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
    // prepare() for work that only reads (the registers check): the month, the
    // year and the municipality checked as the run checks them. The refusal,
    // or nothing when prepared.
    std::optional<InputRefusal> prepareToRead(const ExportInputs& inputs, const QString& mexer);
    // The layouts every written file is checked against; null (the default)
    // for the table compiled in. Not owned.
    void setLayouts(const Layouts* layouts) { m_layouts = layouts; }
    // "Cancelar": seen at the next file end. Safe from a signal handler.
    void requestCancel() { m_parar.store(true); }

    StatusList& statusList() { return m_status; }
    const StatusList& statusList() const { return m_status; }
    const ErrorLog& errorLog() const { return m_log; }
    bool visualizarErrosVisible() const { return m_visualizarErros; }

    // The month folder: the root, a separator when it has none, the folder name.
    static QString monthFolder(const QString& root, const QString& folderName);
    // This run's month folder (after prepare()).
    QString monthFolderPath() const { return folderPath({}); }
    // The paths of the month folder's export files of this month that this
    // run did not write or empty: an earlier run's. The payroll files, which
    // come from another system, are not counted.
    QStringList filesOfEarlierRun() const;

    // RunContext
    const ExportInputs& inputs() const override { return m_in; }
    const QString& mexer() const override { return m_mexer; }
    QDate firstDay() const override { return m_firstDay; }
    QDate lastDay() const override { return m_lastDay; }
    const QString& referenceStamp() const override { return m_stamp; }
    QSqlDatabase database() const override { return m_db; }
    ExportObserver& observer() override { return m_observer; }
    void writeFile(const FileSpec& spec) override;
    void writeFile(const FileSpec& spec, const std::function<int()>& load,
                   const std::function<void(int, FileWriter&)>& writeItem) override;
    void listFile(const QString& code, const QString& extension, const QString& label) override;
    void ensureFolder(const QString& folderName) override;
    void logError(int seq, const QString& tipo, const QString& id, const QString& erro,
                  const QString& solucao) override;

private:
    bool checkInputs();
    bool refuse(const QString& text, MessageIcon icon = MessageIcon::Information,
                const QString& caption = QStringLiteral("Atenção"));
    // Shows the refusal and sends the form to its field; false when there is none.
    bool refused(const std::optional<InputRefusal>& refusal);
    // The month, and a year that gives its dates; prepared when they pass.
    std::optional<InputRefusal> prepareRefusal(const ExportInputs& inputs, const QString& mexer);
    RunResult produceRun(FolderLock& monthLock, FolderLock& openingLock);
    void lockFolder(FolderLock& lock, const QString& folderName);
    void produceFiles();
    // The file sequence around the rows: `start` runs where the statement
    // would and returns the row count (0 when unknown), `writeNext` writes the
    // next row's records and returns false after the last.
    void writeRows(const FileSpec& spec, const std::function<int()>& start,
                   const std::function<bool(FileWriter&)>& writeNext);
    bool preconditionFound(const Sql& statement);
    QString folderPath(const QString& folderName) const;
    QString monthFolderName() const;
    void setLabel(const QString& label);
    void advanceTodos();
    void notifyProgress();
    void checkCancel();
    void saveLog();
    // Checks a committed file against its layouts and logs what breaks them;
    // false when something did.
    bool layoutFollowed(const QString& path);
    // After the last file: the month's files of this run checked against each
    // other as the court does; each difference logged.
    void crossCheckFiles();
    void cleanUp();
    void show(const QString& caption, const QString& text, MessageIcon icon);

    ExportObserver& m_observer;
    QSqlDatabase m_db;
    StatusList m_status;
    ErrorLog m_log;
    ExportInputs m_in;
    QString m_mexer, m_stamp;
    QDate m_firstDay, m_lastDay;
    RunProgress m_progress;
    std::atomic<bool> m_parar{false};
    bool m_exported = false;
    bool m_visualizarErros = false;
    const Layouts* m_layouts = nullptr;
    QSet<QString> m_produced; // names of the month folder's files this run wrote or emptied
};

} // namespace kavra
