#include "cli/CliOptions.h"
#include "cli/FolderCheck.h"
#include "cli/ProcessSignals.h"
#include "cli/TerminalObserver.h"

#include "data/Connection.h"
#include "data/ProgramFolder.h"
#include "data/VeltSettings.h"
#include "export/ExportError.h"
#include "export/ExportRun.h"
#include "export/Query.h"
#include "report/ErrorReport.h"

#include <QCoreApplication>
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
    if (!number)
        return {};
    QSqlQuery q = runStatement(
        Connection::database(),
        Sql(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = ")) + Sql::param(code));
    if (!fetchNext(q))
        return {};
    return q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString().trimmed();
}

int exitCode(RunResult result) {
    switch (result) {
    case RunResult::Success: return cli::ExitSuccess;
    case RunResult::WithErrors: return cli::ExitWithErrors;
    case RunResult::NothingExported: return cli::ExitNothingExported;
    case RunResult::Refused: return cli::ExitRefused;
    case RunResult::Cancelled: return cli::ExitCancelled;
    case RunResult::Failed: break;
    }
    return cli::ExitFailure;
}

bool wantsReport(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--error-report", 14) == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char* argv[]) {
    // Writing the report needs fonts; no screen is needed.
    std::unique_ptr<QCoreApplication> application;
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
    if (!cli::parseOptions(arguments, options, &usageError)) {
        err << "kavra-export: " << usageError << "\nTry 'kavra-export --help'.\n";
        return cli::ExitUsage;
    }
    if (options.helpAsked) {
        QTextStream(stdout) << options.helpText;
        return cli::ExitSuccess;
    }
    if (!options.checkFolder.isEmpty()) {
        QTextStream out(stdout);
        return cli::checkFolder(options.checkFolder, options.checkMunicipio, out, err);
    }

    cli::ignoreBrokenPipe();
    cli::TerminalObserver observer;
    const ConnectionStart start = Connection::start();
    if (!start.ok()) {
        observer.show(*start.failure);
        return cli::ExitFailure;
    }
    if (options.empresaGiven) {
        try {
            options.inputs.nomeEmpresa = entityLabel(options.inputs.empresa);
        } catch (const ExportError& e) {
            observer.show(errorMessage(e.text()));
            return cli::ExitFailure;
        }
    }

    ExportRun run(observer, Connection::database());
    cli::handleInterrupt(&run);
    const RunResult result = run.run(options.inputs, VeltSettings::read().ano);
    cli::handleInterrupt(nullptr);

    const auto& entries = run.errorLog().entries();
    if (!entries.isEmpty() && result != RunResult::Refused) {
        observer.printLine(QStringLiteral("\nErros registrados (%1):").arg(entries.size()));
        for (const auto& e : entries)
            observer.printLine(QStringLiteral("  ") + e.tipo + QStringLiteral(" | ") + e.id +
                               QStringLiteral(" | ") + e.erro + QStringLiteral(" | ") + e.solucao);
    }
    if (!options.errorReport.isEmpty() && result != RunResult::Refused) {
        ErrorReport report(ReportHeader::fromClient(Connection::database(), VeltSettings::read().ano),
                           entries);
        QString error;
        if (!report.writePdf(options.errorReport, &error)) {
            err << "kavra-export: " << error << '\n';
            return cli::ExitFailure;
        }
        observer.printLine(QStringLiteral("Relatório de erros: ") + options.errorReport);
    }
    return exitCode(result);
}
