/*
 * Runs kavra-export. It parses the options and answers --help or a folder check without touching
 * the database; otherwise it opens the connection, looks up the entity's name and runs the
 * registers check, one export, or one export per month of a range. Each export goes through an
 * ExportRun reported to a TerminalObserver, and Ctrl-C is routed to that run while it works.
 * Logged errors are printed, and the error report and the delivery package follow when asked for.
 * Run results are mapped to the exit statuses of CliOptions, and a range closes with a summary per
 * month.
 */
#include "cli/CliOptions.h"
#include "cli/FolderCheck.h"
#include "cli/MonthRange.h"
#include "cli/ProcessSignals.h"
#include "cli/TerminalObserver.h"
#include "data/ShownError.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "data/PlainText.h"
#include "data/ProgramFolder.h"
#include "data/Query.h"
#include "data/VeltSettings.h"
#include "delivery/DeliveryPackage.h"
#include "export/DataCheck.h"
#include "export/ExportRun.h"
#include "report/ErrorReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTextStream>
#include <memory>

using namespace kavra;

namespace {

// "EMPRESA - NOME" for an entity typed on the command line; empty when there
// is none (the run refuses what is not a number before it reads anything).
QString entityLabel(const QString& empresa) {
    bool number = false;
    const qlonglong code = empresa.trimmed().toLongLong(&number);
    // A code that is not a number gives an empty label without any query.
    if (!number)
        return {};
    QSqlQuery q = runStatement(
        Connection::database(),
        Sql(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = ")) + Sql::param(code));
    if (!fetchNext(q))
        return {};
    // The code as stored, then the trimmed name: "12 - NOME".
    return q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString().trimmed();
}

int exitCode(RunResult result) {
    switch (result) {
    case RunResult::Success: return cli::ExitSuccess;
    case RunResult::WithErrors: return cli::ExitWithErrors;
    case RunResult::NothingExported: return cli::ExitNothingExported;
    case RunResult::Refused: return cli::ExitRefused;
    case RunResult::Cancelled: return cli::ExitCancelled;
    // Failed falls through to the shared ExitFailure below, which also covers any value outside
    // the listed cases.
    case RunResult::Failed: break;
    }
    return cli::ExitFailure;
}

// The month that stopped the range decides; else errors, else nothing at all.
int rangeExitCode(const QList<std::pair<int, RunResult>>& done) {
    // The list is never empty here, because main appends a month before calling this; the last
    // entry is the month that stopped the range, if one did.
    const RunResult last = done.last().second;
    if (last == RunResult::Refused || last == RunResult::Failed || last == RunResult::Cancelled)
        return exitCode(last);
    bool errors = false, anything = false;
    for (const auto& month : done) {
        errors = errors || month.second == RunResult::WithErrors;
        anything = anything || month.second != RunResult::NothingExported;
    }
    // Success, NothingExported and WithErrors give ExitWithErrors; Success with NothingExported
    // gives ExitSuccess; only NothingExported months give ExitNothingExported.
    return errors ? cli::ExitWithErrors : anything ? cli::ExitSuccess : cli::ExitNothingExported;
}

// Entries of the error log or of the registers check, a line each.
void printEntries(cli::TerminalObserver& observer, const QString& heading,
                  const QList<ErrorLogEntry>& entries) {
    observer.printLine(heading);
    // Entries carry the database's texts: a control byte in them would reach
    // the terminal as a command.
    for (const auto& e : entries)
        observer.printLine(QStringLiteral("  ") +
                           escapedControls(e.tipo + QStringLiteral(" | ") + e.id +
                                           QStringLiteral(" | ") + e.erro + QStringLiteral(" | ") +
                                           e.solucao));
}

// The entries printed as the error report does, into a PDF; false after telling why not.
bool writeReport(cli::TerminalObserver& observer, const QString& path, int month,
                 const QList<ErrorLogEntry>& entries, const QString& title, const QString& label) {
    // The header takes the year from the settings and the month passed in, so each month of a
    // range gets a report dated for that month.
    ErrorReport report(
        ReportHeader::fromClient(Connection::database(), VeltSettings::read().ano, month), entries,
        title);
    QString error;
    if (!report.writePdf(path, &error)) {
        // The failure is written straight to standard error, and the caller turns false into a
        // failed run.
        QTextStream(stderr) << "kavra-export: " << error << '\n';
        return false;
    }
    observer.printLine(label + path);
    return true;
}

// The month's delivery zip, after a run that wrote files.
bool packageMonth(cli::TerminalObserver& observer, const ExportInputs& inputs,
                  const ExportRun& run, RunResult result) {
    DeliveryInfo info;
    info.municipio = inputs.municipio.trimmed();
    // When the name lookup found nothing, the entity is named by the code as typed.
    info.entidade = inputs.nomeEmpresa.isEmpty() ? inputs.empresa : inputs.nomeEmpresa;
    info.versao = QStringLiteral(KAVRA_VERSION);
    info.geradoEm = QDateTime::currentDateTime();
    // The outcome is worked out from the run's result, its status lines, the month folder and the
    // files of an earlier run, before the zip is written.
    info.outcome = deliveryOutcome(result, run.statusList().lines(), run.monthFolderPath(),
                                   run.filesOfEarlierRun());
    const DeliveryResult package =
        writeDeliveryPackage(run.monthFolderPath(), run.referenceStamp(), info);
    if (!package.ok) {
        QTextStream(stderr) << "kavra-export: " << package.error << '\n';
        return false;
    }
    observer.printLine(QStringLiteral("Pacote de entrega: %1 (%2 arquivos)")
                           .arg(QDir::toNativeSeparators(package.zipPath))
                           .arg(package.files.size()));
    return true;
}

// One export run, its logged errors printed and, when asked, its error report
// written and its month packaged.
RunResult exportMonth(cli::TerminalObserver& observer, const ExportInputs& inputs,
                      const QString& errorReport, bool package, int jobs) {
    ExportRun run(observer, Connection::database());
    // A --jobs of 0, the default, takes ExportRun::defaultJobs().
    run.setJobs(jobs > 0 ? jobs : ExportRun::defaultJobs());
    // Ctrl-C reaches this run only while run() executes. The handler is reset right after, so a
    // Ctrl-C during the report or packaging ends the program at once.
    cli::handleInterrupt(&run);
    RunResult result = run.run(inputs, VeltSettings::read().ano);
    cli::handleInterrupt(nullptr);
    // The month folder's files this run did not write go with it to the court: named here
    // as the desktop lists them.
    if (result != RunResult::Refused)
        for (const QString& path : run.filesOfEarlierRun())
            observer.fileReported(earlierFileLine(path));

    const auto& entries = run.errorLog().entries();
    if (!entries.isEmpty() && result != RunResult::Refused)
        printEntries(observer, QStringLiteral("\nErros registrados (%1):").arg(entries.size()),
                     entries);
    // A report that cannot be written turns the month into Failed, which also stops a range.
    if (!errorReport.isEmpty() && result != RunResult::Refused &&
        !writeReport(observer, errorReport, inputs.month, entries, ErrorReport::defaultTitle(),
                     QStringLiteral("Relatório de erros: ")))
        return RunResult::Failed;
    // Packaging follows only a run that wrote files, that is Success or WithErrors; a packaging
    // failure also makes the month Failed.
    if (package && (result == RunResult::Success || result == RunResult::WithErrors) &&
        !packageMonth(observer, inputs, run, result))
        return RunResult::Failed;
    return result;
}

// The registers and the month's data checked before a run; nothing is written
// but the optional report.
int checkData(cli::TerminalObserver& observer, const ExportInputs& inputs,
              const QString& errorReport) {
    ExportRun run(observer, Connection::database());
    QList<ErrorLogEntry> found;
    try {
        // A refusal is shown and ends the check before any register is read; a DatabaseError from
        // either step becomes ExitFailure.
        if (const auto refusal = run.prepareToRead(inputs, VeltSettings::read().ano)) {
            observer.show(refusal->message);
            return cli::ExitRefused;
        }
        found = verificaCadastros(run);
    } catch (const DatabaseError& e) {
        observer.show(errorMessage(e.text()));
        return cli::ExitFailure;
    }
    printEntries(observer,
                 found.isEmpty()
                     ? QStringLiteral("Nenhuma pendência encontrada nos cadastros.")
                     : QStringLiteral("Pendências nos cadastros (%1):").arg(found.size()),
                 found);
    if (!errorReport.isEmpty() && !writeReport(observer, errorReport, inputs.month, found,
                                               verificaCadastrosTitle(),
                                               QStringLiteral("Relatório: ")))
        return cli::ExitFailure;
    // Pending items give exit 1, the same status as an export with logged errors.
    return found.isEmpty() ? cli::ExitSuccess : cli::ExitWithErrors;
}

bool wantsReport(int argc, char* argv[]) {
    // This scans before the application object exists and compares the first 14 characters, so any
    // argument beginning with --error-report matches.
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--error-report", 14) == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char* argv[]) {
    // Writing the report needs fonts; no screen is needed.
    std::unique_ptr<QCoreApplication> application;
    // Only a run that writes a PDF creates a QGuiApplication; the offscreen platform is set unless
    // the user chose one, so no display is needed.
    if (wantsReport(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("kavra-export"));
    const QStringList arguments = app.arguments();
    takeProgramDirOption(arguments);
    QTextStream err(stderr);

    cli::CliOptions options;
    QString usageError;
    // Usage errors exit with 64 before anything else runs.
    if (!cli::parseOptions(arguments, options, &usageError)) {
        err << "kavra-export: " << usageError << "\nUse 'kavra-export --help' para ver as opções.\n";
        return cli::ExitUsage;
    }
    if (options.helpAsked) {
        QTextStream(stdout) << options.helpText;
        return cli::ExitSuccess;
    }
    // The folder check needs no database, so it returns before the connection opens.
    if (!options.checkFolder.isEmpty()) {
        QTextStream out(stdout);
        return cli::checkFolder(options.checkFolder, options.checkMunicipio, out, err);
    }

    // From here on, a write to a closed pipe fails instead of ending the process.
    cli::ignoreBrokenPipe();
    cli::TerminalObserver observer;
    const ConnectionStart start = Connection::start();
    if (!start.ok()) {
        observer.show(*start.failure);
        return cli::ExitFailure;
    }
    if (options.empresaGiven) {
        try {
            // An empty label is kept; packageMonth then falls back to the code.
            options.inputs.nomeEmpresa = entityLabel(options.inputs.empresa);
        } catch (const ShownError& e) {
            observer.show(errorMessage(e.text()));
            return cli::ExitFailure;
        }
    }

    if (options.checkData)
        return checkData(observer, options.inputs, options.errorReport);
    // Without --months, the single run of options.inputs decides the exit status directly.
    if (options.months.isEmpty())
        return exitCode(exportMonth(observer, options.inputs, options.errorReport, options.package,
                                         options.jobs));

    // A range: the months in order, each a whole run; a month that is refused,
    // fails or is cancelled stops the range.
    QList<std::pair<int, RunResult>> done;
    for (int month : options.months) {
        observer.printLine(QStringLiteral("\n=== Mês %1 ===").arg(month, 2, 10, QLatin1Char('0')));
        const QString report =
            options.errorReport.isEmpty() ? QString() : cli::reportForMonth(options.errorReport, month);
        const RunResult result =
            exportMonth(observer, cli::inputsForMonth(options, month), report, options.package,
                        options.jobs);
        done.append({month, result});
        // A refused, failed or cancelled month ends the loop after being recorded in done.
        if (result == RunResult::Refused || result == RunResult::Failed ||
            result == RunResult::Cancelled)
            break;
    }
    observer.printLine(QStringLiteral("\nResumo:"));
    for (const auto& [month, result] : done)
        observer.printLine(QStringLiteral("  %1  %2")
                               .arg(month, 2, 10, QLatin1Char('0'))
                               .arg(resultText(result)));
    // Months after the stopping one are counted: a 1-6 range stopped at month 3 reports 3 not
    // generated.
    if (done.size() < options.months.size())
        observer.printLine(QStringLiteral("  Meses não gerados: %1").arg(options.months.size() - done.size()));
    return rangeExitCode(done);
}
