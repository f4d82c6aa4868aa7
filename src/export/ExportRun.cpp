/*
 * Drives one export run: it checks the inputs and the database preconditions, locks the month
 * folder (and "00" for the opening budget), writes each file of the run order, checks every
 * written file against the court's layout and then the files against each other, and reports
 * progress and status through the observer. run resets the state, gives every statement one
 * snapshot of the data (over several worker connections when they all start on the same state,
 * else over one), and catches every exception so cleanUp always runs. Files are either written
 * here group by group or computed on workers and replayed here in task order, so status lines, log
 * entries and progress come in the same sequence either way.
 */
#include "export/ExportRun.h"

#include "data/DatabaseError.h"
#include "data/ExportParams.h"
#include "data/Month.h"
#include "data/PlainText.h"
#include "data/Query.h"
#include "data/SaveFile.h"
#include "data/ShownError.h"
#include "export/ExportError.h"
#include "export/FichaEntities.h"
#include "export/FileCatalogue.h"
#include "export/FileGroup.h"
#include "export/FileWorkers.h"
#include "export/FolderLock.h"
#include "export/InputChecks.h"
#include "export/ReadSnapshot.h"
#include "export/RecordHelpers.h"
#include "export/SnapshotGuard.h"
#include "export/TextFile.h"
#include "export/check/CrossCheck.h"
#include "export/check/LayoutCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <optional>

namespace kavra {

namespace {
const QString kAtencao = QStringLiteral("Atenção");
const QString kInterrompido = QStringLiteral("Lançamento interrompido!!!");
const QString kCancelada = QStringLiteral("Operação Cancelada!!");

// The log's group for the places where a written file leaves the court's layout.
constexpr int kSeqLeiaute = 990;
// A fault repeated on every line must not bury the rest of the log.
constexpr int kLayoutFaultsLogged = 20;
// Not measured past two cores (a third connection on two gained nothing); by
// the per-file times, past four the expense balance (BD) alone soon is the
// length of the run (bench/README.md).
constexpr int kMostJobs = 4;
// Tries at one view of the data over several connections before the run
// falls back to one.
constexpr int kSnapshotAttempts = 3;

const QString kTipoLeiaute = QStringLiteral("LEIAUTE DO ARQUIVO");
const QString kSolucaoLeiaute =
    QStringLiteral("O arquivo não segue o leiaute do Tribunal de Contas e não deve ser enviado. "
                   "Comunique o suporte técnico, enviando o arquivo e este relatório.");

} // namespace

ExportRun::ExportRun(ExportObserver& observer, const QSqlDatabase& database)
    : m_observer(observer), m_db(database) {
    // The row is looked up when the signal arrives, so the observer gets the line as it stands
    // then.
    QObject::connect(&m_status, &StatusList::lineReported,
                     [this](int row) { m_observer.fileReported(m_status.lines().at(row)); });
}

ExportRun::~ExportRun() = default;

int ExportRun::defaultJobs() {
    // At least one job and at most four: 8 reported cores give 4, and 1 gives 1.
    return std::clamp(QThread::idealThreadCount(), 1, kMostJobs);
}

int ExportRun::mostDefaultJobs() {
    return kMostJobs;
}

QString ExportRun::folderPath(const QString& folderName) const {
    // An empty name means the month folder itself; "00" names the opening budget's folder.
    return monthFolder(m_in.root, folderName.isEmpty() ? monthFolderName(m_in.month) : folderName);
}

void ExportRun::show(const QString& caption, const QString& text, MessageIcon icon) {
    m_observer.show({caption, text, icon});
}

void ExportRun::setLabel(const QString& label) {
    m_progress.label = label;
    notifyProgress();
}

void ExportRun::notifyProgress() {
    m_observer.progressChanged(m_progress);
}

void ExportRun::advanceTodos() {
    ++m_progress.todosValue;
    notifyProgress();
}

// Pending input is processed first, so a cancel clicked since the last call is seen here; the
// message comes before the throw, so run only has to map RunCancelled to its result.
void ExportRun::checkCancel() {
    m_observer.processPendingEvents();
    if (m_parar.load()) {
        show(kAtencao, kCancelada, MessageIcon::Information);
        throw RunCancelled{};
    }
}

void ExportRun::ensureFolder(const QString& folderName) {
    const QString path = folderPath(folderName);
    // An empty root would put the month folder into the working directory.
    const bool rootGiven = !m_in.root.trimmed().isEmpty();
    // Tried only when the folder is missing and a root was given; the check below then tells
    // whether the creation worked.
    if (rootGiven && !QDir(path).exists())
        QDir().mkdir(path); // one level only: the root folder must exist
    if (!rootGiven || !QDir(path).exists()) {
        show(kAtencao,
             QStringLiteral("Operação Cancelada Diretório (%1), não Encontradado!")
                 .arg(QDir::toNativeSeparators(path)),
             MessageIcon::Warning);
        throw RunAborted{};
    }
}

void ExportRun::logError(int seq, const QString& tipo, const QString& id, const QString& erro,
                         const QString& solucao) {
    // The result is ignored: an entry whose TIPO and ID are already logged is silently dropped.
    m_log.ESCREVE_ERRO(seq, tipo, id, erro, solucao);
}

QString ExportRun::filePath(const FileDefinition& definition) const {
    // Folder, code, stamp and extension joined with nothing between them; the stamp is the month's
    // "yyyyMM", e.g. "202402" for February 2024.
    return folderPath(definition.folderName) + definition.code + m_stamp + definition.extension;
}

void ExportRun::writeRows(const FileDefinition& definition, const std::function<int()>& start,
                          const std::function<bool(FileWriter&)>& writeNext) {
    const QString path = filePath(definition);
    TextFile file(path);
    beginFile(path, definition.label, file);
    // Rows are written here on this thread, with the progress bar fed by the two callbacks.
    const FileRows rows = writeAllRows(
        *this, file, start, writeNext, [this](int maximum) { rowsStarted(maximum); },
        [this] { rowWritten(); });
    finishFile(path, definition.folderName, definition.driverFile, file, rows);
}

void ExportRun::beginFile(const QString& path, const QString& label, TextFile& file) {
    // The status line shows the file being filled before the temporary file exists.
    m_status.ESCREVE_ESTATUS(path, FileStatus::SendoPreenchido);
    // Until commit() the file has a temporary name: an error below leaves no
    // file under the final name and the line at "Sendo Preenchido".
    file.create();
    setLabel(label);
}

void ExportRun::rowsStarted(int maximum) {
    m_progress.parteMaximum = maximum; // 0 when the count is not known before
    m_progress.parteValue = 0;
    notifyProgress();
}

void ExportRun::rowWritten() {
    ++m_progress.parteValue;
    notifyProgress();
}

void ExportRun::finishFile(const QString& path, const QString& folderName, bool driverFile,
                           TextFile& file, const FileRows& rows) {
    // Zero rows give NenhumaInformacao, rows with errors give DadosIncorretos, others ComSucesso;
    // a layout fault below can still turn ComSucesso into DadosIncorretos.
    FileStatus pending = rows.rows == 0  ? FileStatus::NenhumaInformacao
                         : rows.hasErrors ? FileStatus::DadosIncorretos
                                          : FileStatus::ComSucesso;
    // The file counts toward the run's progress whatever its outcome.
    advanceTodos();
    if (rows.rows > 0) {
        file.commit();
        // Checked after commit, since the check reads the file under its final name.
        if (!layoutFollowed(path))
            pending = FileStatus::DadosIncorretos;
    } else {
        // A file with no rows leaves nothing under its final name.
        file.discard();
    }
    m_status.ESCREVE_ESTATUS(path, pending);
    // Only files of the month folder itself are recorded; the cross-check and filesOfEarlierRun
    // rely on this set.
    if (folderName.isEmpty())
        m_produced.insert(QFileInfo(path).fileName());
    saveLog();
    // Only a driver file with rows marks the run as having exported something; other files with
    // rows alone end the run as NothingExported when nothing was logged.
    if (rows.rows > 0 && driverFile)
        m_exported = true;
    // Each finished file is a point where the run can be cancelled.
    checkCancel();
}

bool ExportRun::layoutFollowed(const QString& path) {
    // Layouts set on the run take the place of the built-in ones.
    const LayoutCheck check(m_layouts ? *m_layouts : Layouts::builtIn());
    // With its folder: the opening budget writes files of the same names into "00".
    const QFileInfo info(path);
    const QString name =
        QDir::toNativeSeparators(info.dir().dirName() + QLatin1Char('/') + info.fileName());
    // Counts every fault, logged or not; only the first 20 are logged. Faults that share a line
    // and field get the same ID, so the log keeps only the first of them, though each still
    // counts.
    int seen = 0;
    const qint64 faults = check.checkFile(path, m_in.municipio, m_stamp, [&](const LayoutFault& f) {
        if (seen++ >= kLayoutFaultsLogged)
            return;
        QString id = QStringLiteral("ARQUIVO: ") + name;
        if (f.line > 0)
            id += QStringLiteral(" LINHA: %1").arg(f.line);
        if (f.field > 0)
            id += QStringLiteral(" CAMPO: %1").arg(f.field);
        logError(kSeqLeiaute, kTipoLeiaute, id, f.text, kSolucaoLeiaute);
    });
    // E.g. 35 faults give 20 entries plus this summary naming the total of 35.
    if (faults > kLayoutFaultsLogged)
        logError(kSeqLeiaute, kTipoLeiaute, QStringLiteral("ARQUIVO: %1").arg(name),
                 QStringLiteral("O arquivo tem %1 erros de leiaute; só os %2 primeiros estão "
                                "listados.")
                     .arg(faults)
                     .arg(kLayoutFaultsLogged),
                 kSolucaoLeiaute);
    // Depends only on the fault count, not on whether the entries were logged.
    return faults == 0;
}

void ExportRun::crossCheckFiles() {
    // The files are read as the generators write them, whatever layouts they
    // were checked against.
    const CrossCheckResult result =
        crossCheck(monthFolderPath(), m_stamp,
                   [this](const QString& name) { return m_produced.contains(name); });
    // A file that could not be read ends the run instead of yielding differences.
    if (!result.unreadable.isEmpty())
        throw ExportError(QStringLiteral("Erro ao conferir os arquivos entre si:\n%1")
                              .arg(result.unreadable.join(QLatin1Char('\n'))));
    // A copy: the loop below adds to the log, so the differences are explained from the entries as
    // they stood before.
    const QList<ErrorLogEntry> log = m_log.entries();
    for (const CrossDifference& d :
         explainDifferences(result, log, entitiesOfFichas(m_db, fichasOfExplainingEntries(log)))) {
        const ErrorLogEntry e = crossCheckEntry(d);
        logError(e.seq, e.tipo, e.id, e.erro, e.solucao);
    }
    // Cross-check entries are written at once, like those of each file.
    saveLog();
}

// Failed, and any value the switch does not name, fall through to the last text.
QString resultText(RunResult result) {
    switch (result) {
    case RunResult::Success: return QStringLiteral("Arquivos Gerados Com Sucesso");
    case RunResult::WithErrors: return QStringLiteral("Arquivos Gerados Com Erro");
    case RunResult::NothingExported: return QStringLiteral("Nenhum Arquivo para Ser Exportado");
    case RunResult::Refused: return QStringLiteral("Geração recusada");
    case RunResult::Cancelled: return QStringLiteral("Operação Cancelada");
    case RunResult::Failed: break;
    }
    return QStringLiteral("Geração interrompida por erro");
}

QStringList ExportRun::filesOfEarlierRun() const {
    QStringList paths;
    // No stamp yet means prepare has not succeeded, so no month folder can be matched.
    if (m_stamp.isEmpty())
        return paths;
    const QDir folder(monthFolderPath());
    // Files of this month's stamp not written by this run; .CPF files are always left out.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
        if (isExportFileOf(name, m_stamp) && !m_produced.contains(name) &&
            !name.endsWith(QLatin1String(".CPF")))
            paths << folder.filePath(name);
    return paths;
}

void ExportRun::saveLog() {
    QString error;
    // Nothing is written when no entry was added; a failed write ends the run with the file error
    // shown to the user.
    if (!m_log.saveIfChanged(&error))
        throw ExportError(error);
}

// A file the run lists without generating it: its line reads NaoGerado and it still counts toward
// the run's progress.
void ExportRun::listFile(const QString& code, const QString& extension, const QString& label) {
    setLabel(label);
    m_status.ESCREVE_ESTATUS(folderPath({}) + code + m_stamp + extension, FileStatus::NaoGerado);
    advanceTodos();
    m_observer.processPendingEvents();
}

bool ExportRun::preconditionFound(const Sql& statement) {
    // True when the statement returns at least one row.
    QSqlQuery q = runStatement(m_db, statement);
    return fetchNext(q);
}

// Example: mexer "2024" and month 2 give 2024-02-01 to 2024-02-29 and the stamp "202402". A year
// QDate cannot hold leaves the last day invalid and the call false.
bool ExportRun::prepare(const ExportInputs& inputs, const QString& mexer) {
    m_in = inputs;
    m_in.municipio = m_in.municipio.trimmed();
    m_mexer = mexer;
    bool yearOk = false;
    const int year = m_mexer.toInt(&yearOk);
    if (!yearOk || m_in.month < 1 || m_in.month > 12)
        return false;
    m_firstDay = QDate(year, m_in.month, 1);
    m_lastDay = m_firstDay.addMonths(1).addDays(-1);
    if (!m_lastDay.isValid())
        return false;
    m_stamp = m_lastDay.toString(QStringLiteral("yyyyMM"));
    return true;
}

// Always false, so a check can return refuse(...) directly.
bool ExportRun::refuse(const QString& text, MessageIcon icon, const QString& caption) {
    show(caption, text, icon);
    return false;
}

// Shows the refusal's message and moves focus to its input when it names one; true means the run
// must stop.
bool ExportRun::refused(const std::optional<InputRefusal>& refusal) {
    if (!refusal)
        return false;
    m_observer.show(refusal->message);
    if (refusal->field)
        m_observer.focusInput(*refusal->field);
    return true;
}

std::optional<InputRefusal> ExportRun::prepareRefusal(const ExportInputs& inputs,
                                                      const QString& mexer) {
    // The month is checked first, so a bad month is reported as such; prepare can then fail only
    // on the year.
    if (auto refusal = monthRefusal(inputs.month))
        return refusal;
    if (!prepare(inputs, mexer))
        return yearNotANumber(mexer);
    return std::nullopt;
}

// The input checks without the database preconditions, the empresa check or the folder check that
// checkInputs adds.
std::optional<InputRefusal> ExportRun::prepareToRead(const ExportInputs& inputs,
                                                     const QString& mexer) {
    if (auto refusal = prepareRefusal(inputs, mexer))
        return refusal;
    if (auto refusal = yearRefusal(mexer))
        return refusal;
    return municipioRefusal(m_in.municipio);
}

bool ExportRun::checkInputs() {
    // run copied the inputs without preparing them; this is where the dates and the stamp are set.
    if (refused(prepareRefusal(m_in, m_mexer)))
        return false;

    // Refused when a payment order of the month with COMP='S' has a RATEIO_PAGAMENTO row whose ID
    // is NULL; the month's first and last day are bound as parameters.
    if (preconditionFound(
            Sql(QStringLiteral("SELECT ORDPAG.ORDPG FROM ORDPAG INNER JOIN RATEIO_PAGAMENTO RP ON "
                               "RP.ORDPG=ORDPAG.ORDPG WHERE ID IS NULL AND ORDPAG.COMP='S' AND "
                               "ORDPAG.DTPAG >= ")) +
            firstDayParam() + QStringLiteral(" AND ORDPAG.DTPAG <= ") + lastDayParam()))
        return refuse(
            QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!\n"
                           "Entre no módulo contas, no menu \"Conta Corrente\" - \"6-Ordem de "
                           "pagamento\" - \"6-Efetuar Rateio dos cheques p/ empenhos\""),
            MessageIcon::Warning, kInterrompido);
    // Refused when any CONDIA row has IE 1, 2 or 3 and a BALCO starting with "3".
    if (preconditionFound(
            QStringLiteral("SELECT * FROM CONDIA WHERE IE IN (1,2,3) AND BALCO LIKE '3%'")))
        return refuse(
            QStringLiteral("Lançamento de Abertura do Balanço Patrimonial no Módulo Diário Razão "
                           "não foi Efetuado,!\nIsto pode Interferir na Analise de Alguns Arquivos "
                           "como:\n          \"CONTAS ESTRA-ORÇAMENTÁRIAS\""),
            MessageIcon::Warning, kInterrompido);
    // Checked in this order; the first refusal stops the rest.
    if (refused(yearRefusal(m_mexer)) || refused(empresaRefusal(m_in.empresa)) ||
        refused(municipioRefusal(m_in.municipio)))
        return false;
    // Every file filters by the municipality's organs: without one the run
    // would write nothing but say it had succeeded.
    if (!preconditionFound(OrganFilter::organsOf(municipio()))) {
        // refuse does not move the focus, so it is done by hand.
        refuse(QStringLiteral("Nenhum Órgão Cadastrado para o Município (%1)!\nCadastre o órgão "
                              "no menu \"Cadastros\" - \"Arquivo \"OR....BAS\" - Cadastro de "
                              "Orgãos\" ou informe outro município.")
                   .arg(m_in.municipio));
        m_observer.focusInput(InputField::Municipio);
        return false;
    }
    // The root is remembered in KAVRAPARAM.ini and names folders: a line break
    // in it would write keys of its own into the settings.
    if (hasControlCharacters(m_in.root))
        return refuse(QStringLiteral("A Pasta de Exportação (%1) não é Válida!\nO nome tem quebra "
                                     "de linha ou outro caractere de controle; informe a pasta "
                                     "sem eles.")
                          .arg(escapedControls(QDir::toNativeSeparators(m_in.root))));
    return true;
}

// Refusals, cancels and failures all return a result here; none leaves as an exception.
RunResult ExportRun::run(const ExportInputs& inputs, const QString& mexer) {
    m_in = inputs;
    m_mexer = mexer;
    // Step 1: a clean start.
    m_status.clear();
    m_progress = {};
    notifyProgress();
    m_visualizarErros = false;
    m_parar.store(false);
    m_exported = false;
    m_produced.clear();
    m_log.clearRunErrorFlag();

    RunResult result = RunResult::Failed;
    // Declared outside the try, so the locks outlast every handler and cleanUp.
    FolderLock monthLock, openingLock;
    m_peakHeld = 0;
    try {
        // Every statement of the run, the checks included, sees one state of
        // the data, on every connection.
        std::optional<ReadSnapshot> snapshot;
        m_workers = startConnections(snapshot);
        // The checks run after the snapshot has started, so they read the same state as the files.
        result = checkInputs() ? produceRun(monthLock, openingLock) : RunResult::Refused;
        // The workers' threads end before the run's snapshot does.
        m_workers.reset();
    } catch (const RunCancelled&) {
        result = RunResult::Cancelled;
    } catch (const RunAborted&) {
        result = RunResult::Failed;
    } catch (const RunRefused&) {
        result = RunResult::Refused;
    } catch (const ShownError& e) {
        show(QStringLiteral("Erro"), e.text(), MessageIcon::Error);
        result = RunResult::Failed;
    } catch (const std::exception& e) {
        // Whatever went wrong, the clean-up below must still run.
        show(QStringLiteral("Erro"), QString::fromLocal8Bit(e.what()), MessageIcon::Error);
        result = RunResult::Failed;
    } catch (...) {
        show(QStringLiteral("Erro"), QStringLiteral("Erro inesperado na geração dos arquivos."),
             MessageIcon::Error);
        result = RunResult::Failed;
    }
    // The other connections stop after their current row.
    m_workers.reset();
    // Runs on every path, after the workers have ended.
    cleanUp();
    return result;
}

// runningChanged(true) is sent only from here, so a run refused in checkInputs never shows as
// running, while cleanUp always sends false.
RunResult ExportRun::produceRun(FolderLock& monthLock, FolderLock& openingLock) {
    m_observer.runningChanged(true);
    // The folders are taken before anything is written, so a second run into
    // them stops before it touches the settings, the log or a file.
    lockFolder(monthLock, {});
    if (m_in.inicial)
        lockFolder(openingLock, QStringLiteral("00"));
    QString error;
    // The settings are written only after the folder locks are held.
    if (!ExportParams::save(m_in, &error))
        throw ExportError(error);
    // The log file is emptied and written before the first file, so a stopped run never leaves the
    // previous run's entries under this one.
    if (!m_log.reset(&error))
        throw ExportError(error);

    // The maximum is known before the first file, so the run's bar fills as files finish.
    m_progress.todosMaximum = filesOfRun(m_in);
    notifyProgress();
    checkCancel();
    ensureFolder({});
    produceFiles();
    crossCheckFiles();

    m_progress = {};
    notifyProgress();
    // Any logged entry makes the run WithErrors, even when files were exported.
    if (m_log.runErrorFlag()) {
        show(kAtencao,
             QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
             MessageIcon::Warning);
        m_visualizarErros = true;
        return RunResult::WithErrors;
    }
    if (m_exported) {
        show(kAtencao, QStringLiteral("Arquivos Gerados Com Sucesso!"), MessageIcon::Information);
        return RunResult::Success;
    }
    show(kAtencao, QStringLiteral("Nenhum Arquivo para Ser Exportado....!"),
         MessageIcon::Information);
    return RunResult::NothingExported;
}

void ExportRun::lockFolder(FolderLock& lock, const QString& folderName) {
    ensureFolder(folderName);
    QString holder;
    const FolderLock::Result locked = lock.lock(folderPath(folderName), &holder);
    // Failed carries its error text in holder.
    if (locked == FolderLock::Failed)
        throw ExportError(holder);
    // Locked means this run now holds the folder; any other result means another run holds it.
    if (locked == FolderLock::Locked) {
        // Half-written files of a run that was killed: only this run writes here now.
        const QDir folder(folderPath(folderName));
        for (const QString& name :
             folder.entryList({QStringLiteral("??") + m_stamp + QStringLiteral(".???.tmp")},
                              QDir::Files | QDir::Hidden))
            QFile::remove(folder.filePath(name));
        return;
    }
    // holder names the other run when the lock could tell it; an empty holder adds nothing to the
    // message.
    show(kAtencao,
         QStringLiteral("A pasta %1 está sendo usada por outra geração de arquivos%2.\n"
                        "Aguarde o fim dessa geração ou escolha outra pasta.")
             .arg(QDir::toNativeSeparators(folderPath(folderName)),
                  holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder)),
         MessageIcon::Warning);
    throw RunRefused{};
}

void ExportRun::cleanUp() {
    m_progress = {};
    notifyProgress();
    QString error;
    // What was logged stays available to the report even when the run stopped early.
    if (m_log.runErrorFlag() && !m_log.saveIfChanged(&error))
        show(QStringLiteral("Erro"), error, MessageIcon::Error);
    // A cancelled or stopped run's entries can be reviewed like a finished one's.
    m_visualizarErros = m_log.runErrorFlag();
    // Sent whether or not produceRun ran.
    m_observer.runningChanged(false);
}

std::unique_ptr<FileWorkers> ExportRun::startConnections(std::optional<ReadSnapshot>& snapshot) {
    // One job until startSnapshots proves that all connections share one view.
    m_jobsUsed = 1;
    // A failure at any step below is noted to the observer and falls back to one connection
    // instead of stopping the run.
    if (m_jobs > 1) {
        auto workers = std::make_unique<FileWorkers>(*this, m_db.connectionName(), m_jobs, m_parar);
        QString why, engineError;
        try {
            // Tried in order: every connection open, the user able to see other connections'
            // transactions, then matching snapshots.
            if (!workers->allOpen(&engineError))
                why = QStringLiteral("as outras conexões com a base de dados não abriram (%1)")
                          .arg(engineError);
            else if (!seesEveryTransaction(m_db))
                why = QStringLiteral("o usuário da base de dados não vê as transações das outras "
                                     "conexões");
            else if (startSnapshots(*workers, snapshot))
                return workers;
            else
                why = QStringLiteral("outros programas gravaram na base de dados enquanto as %1 "
                                     "conexões começavam")
                          .arg(m_jobs);
        } catch (const DatabaseError& e) {
            // Any half-started snapshots end before the fallback starts its own.
            snapshot.reset();
            workers->endSnapshots();
            why = e.text();
        }
        m_observer.noted(QStringLiteral("Não foi possível dar a mesma visão dos dados a várias "
                                        "conexões (%1): os arquivos são gerados com uma conexão.")
                             .arg(why));
    }
    // The fallback: one snapshot on the run's own connection and no workers, so produceFiles
    // writes group by group.
    snapshot.emplace(m_db);
    return nullptr;
}

bool ExportRun::startSnapshots(FileWorkers& workers, std::optional<ReadSnapshot>& snapshot) {
    // Up to three tries; after each failed try the wait grows, 50, 100 and then 150 ms.
    for (int attempt = 0; attempt < kSnapshotAttempts; ++attempt) {
        const TransactionView before = activeTransactions(m_db);
        QList<qint64> ours;
        for (int i = 0; i < workers.size(); ++i) {
            // The hook runs between starts and after the last one, never before the first.
            if (i > 0 && m_betweenStarts)
                m_betweenStarts();
            ours << workers.startSnapshot(i);
        }
        if (m_betweenStarts)
            m_betweenStarts();
        // The run's own snapshot is started last.
        snapshot.emplace(m_db);
        // Read in the run's own snapshot, the last one started.
        const TransactionView after = activeTransactions(m_db);
        ours << after.own;
        // True only when no other transaction changed the data while the snapshots started.
        if (sameSnapshot(before, ours, after)) {
            m_jobsUsed = m_jobs;
            return true;
        }
        // Every snapshot of the failed try ends before the next try.
        snapshot.reset();
        workers.endSnapshots();
        QThread::msleep(50 * (attempt + 1));
    }
    return false;
}

void ExportRun::produceFiles() {
    // Workers exist only when startSnapshots succeeded.
    if (m_workers) {
        produceFilesAtOnce();
        return;
    }
    for (const FileGroup& group : runOrder()) {
        // Groups with no file for these inputs are skipped without a cancel check.
        if (group.files(m_in) == 0)
            continue;
        writeGroup(group, *this);
        checkCancel();
    }
}

void ExportRun::produceFilesAtOnce() {
    // Each file of each group is a task: it is written on a worker, and what
    // it did is replayed here in order.
    std::vector<FileTask> tasks;
    // Each task records whether its file is the first or last of its group.
    for (const FileGroup& group : runOrder()) {
        const std::vector<const GroupFile*> files = group.filesOfRun(m_in);
        for (size_t i = 0; i < files.size(); ++i)
            tasks.push_back({&group, files[i], i == 0, i + 1 == files.size()});
    }
    m_workers->start(tasks);
    for (size_t i = 0; i < tasks.size(); ++i) {
        // Results are taken in task order whatever order the workers finish in.
        replay(m_workers->take(i));
        // Reported only after the replay, since the task's results have been used by then.
        m_workers->replayed(i);
        m_peakHeld = m_workers->peakBytes();
        // Cancel is checked at group ends, as on one connection, besides the check in finishFile
        // after each file.
        if (tasks[i].lastOfGroup)
            checkCancel();
    }
}

// Applies a worker's recorded actions on this thread, through the same methods a file written here
// uses.
void ExportRun::replay(const std::vector<ReplayStep>& steps) {
    for (const ReplayStep& step : steps) {
        switch (step.kind) {
        case ReplayStep::Folder:
            ensureFolder(step.name);
            break;
        case ReplayStep::Log:
            logError(step.entry.seq, step.entry.tipo, step.entry.id, step.entry.erro,
                     step.entry.solucao);
            break;
        case ReplayStep::Observer:
            step.call(m_observer);
            break;
        case ReplayStep::Listed:
            listFile(step.listed.at(0), step.listed.at(1), step.listed.at(2));
            break;
        case ReplayStep::File:
            replayFile(*step.file);
            break;
        case ReplayStep::RowsStarted:
            rowsStarted(step.count);
            break;
        case ReplayStep::Rows:
            for (int i = 0; i < step.count; ++i)
                rowWritten();
            break;
        case ReplayStep::Failure:
            // The worker's exception is thrown again here, so run's handlers see it as if this
            // thread had thrown it.
            std::rethrow_exception(step.error);
        }
    }
}

void ExportRun::replayFile(const ComputedFile& computed) {
    TextFile file(computed.path);
    beginFile(computed.path, computed.label, file);
    // The file's own steps, such as its rows' progress and log entries, come between beginFile and
    // finishFile.
    replay(computed.steps);
    // The uncommitted temporary file is left unfinished.
    if (!computed.complete)
        return; // the failure that stopped it follows
    // The bytes computed on the worker are written here, then finishFile commits or discards as
    // for any file.
    file.writeEncoded(computed.bytes, computed.lines);
    finishFile(computed.path, computed.folderName, computed.driverFile, file, computed.rows);
}

} // namespace kavra
