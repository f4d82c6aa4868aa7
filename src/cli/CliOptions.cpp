#include "cli/CliOptions.h"

#include "cli/MonthRange.h"
#include "export/ExportParams.h"

#include <QCommandLineParser>

namespace kavra::cli {

namespace {
struct Toggle {
    const char* name;
    bool ExportInputs::*field;
    const char* what;
};
const Toggle kToggles[] = {
    {"orcamento", &ExportInputs::inicial, "opening budget into folder 00 (default: January only)"},
    {"licitacoes", &ExportInputs::licitacao, "procurement files"},
    {"contratos", &ExportInputs::contratos, "contract files"},
    {"obras", &ExportInputs::obras, "works file"},
    {"patrimonio", &ExportInputs::patrimonio, "asset files"},
    {"pessoal", &ExportInputs::pessoal, "payroll listing"},
};

const char* const kHelpTail =
    "\nInputs not given are taken from KAVRAPARAM.ini, as the export form does.\n"
    "The year and the database come from Velt.ini in the program folder.\n\n"
    "Exit status:\n"
    "  0  files generated successfully\n"
    "  1  files generated with errors (see LOG_ERROS.XML in the program folder)\n"
    "  2  nothing to export\n"
    "  3  an input or a pre-condition was refused (message printed)\n"
    "  4  database or file error\n"
    "  5  cancelled (Ctrl-C: the current file is finished first)\n"
    " 64  usage error\n"
    "With --months, the status of the month that stopped the range (3, 4 or 5),\n"
    "else 1 when a month logged errors, 2 when no month had anything to export,\n"
    "0 otherwise.\n"
    "\nWith --check-folder DIR nothing is exported: every export file in DIR is\n"
    "checked against the court's layouts (municipality: --municipio, or the one\n"
    "of the files' first record; month: each file's name), one line per fault;\n"
    "then the files are checked against each other as the court does (NE, AE, LQ\n"
    "and NP against BD, per organ and unit), one line per difference.\n"
    "Exit status 0 no fault nor difference, 1 some found, 4 the folder cannot be\n"
    "read.\n";
} // namespace

bool parseOptions(const QStringList& arguments, CliOptions& options, QString* errorText) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the monthly export files for the audit court from the year's database."));
    parser.addHelpOption();
    const QCommandLineOption month({QStringLiteral("m"), QStringLiteral("month")},
                                   QStringLiteral("Reference month, 01 to 12."),
                                   QStringLiteral("MM"));
    const QCommandLineOption months(
        QStringLiteral("months"),
        QStringLiteral("One run per month of the range, in order (for example 01-12)."),
        QStringLiteral("MM-MM"));
    const QCommandLineOption root({QStringLiteral("r"), QStringLiteral("root")},
                                  QStringLiteral("Root folder; files go to ROOT/MM/."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption municipio(QStringLiteral("municipio"),
                                       QStringLiteral("Municipality code (digits)."),
                                       QStringLiteral("N"));
    const QCommandLineOption empresa(
        QStringLiteral("empresa"), QStringLiteral("Accounting entity code."), QStringLiteral("E"));
    const QCommandLineOption tipo(
        QStringLiteral("tipo-entidade"),
        QStringLiteral("Kind of entity: 0 Prefeitura, 1 Câmara, 2 Institutos e Outros."),
        QStringLiteral("0|1|2"));
    const QCommandLineOption programDir(QStringLiteral("program-dir"),
                                        QStringLiteral("Program folder (Velt.ini, LOG_ERROS.XML)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption report(
        QStringLiteral("error-report"),
        QStringLiteral("After the run, write the error report as a PDF."),
        QStringLiteral("FILE.pdf"));
    const QCommandLineOption checkFolder(
        QStringLiteral("check-folder"),
        QStringLiteral("Check the export files already written in DIR against the court's "
                       "layouts and against each other; nothing is exported."),
        QStringLiteral("DIR"));
    const QCommandLineOption checkData(
        QStringLiteral("check-data"),
        QStringLiteral("Write nothing: list what in the registers and in the month's data will "
                       "make the files wrong or incomplete (exit 0 none, 1 some). With "
                       "--error-report, also as a PDF."));
    const QCommandLineOption package(
        QStringLiteral("package"),
        QStringLiteral("After a run that wrote files, zip the month folder into "
                       "ROOT/ENTREGA_<yyyymm>.zip with a manifest (MANIFESTO.TXT)."));
    parser.addOptions({month, months, checkData, package, root, municipio, empresa, tipo,
                       programDir, report, checkFolder});
    QList<QCommandLineOption> on, off;
    for (const Toggle& t : kToggles) {
        on << QCommandLineOption(QLatin1String(t.name),
                                 QStringLiteral("Include the %1.").arg(QLatin1String(t.what)));
        off << QCommandLineOption(QStringLiteral("sem-") + QLatin1String(t.name),
                                  QStringLiteral("Leave out the %1.").arg(QLatin1String(t.what)));
        parser.addOption(on.last());
        parser.addOption(off.last());
    }
    if (!parser.parse(arguments)) {
        *errorText = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        options.helpAsked = true;
        options.helpText = parser.helpText() + QLatin1String(kHelpTail);
        return true;
    }

    if (parser.isSet(checkFolder)) {
        if (parser.isSet(months) || parser.isSet(checkData) || parser.isSet(package)) {
            *errorText = QStringLiteral("--check-folder runs alone: no --months, --check-data "
                                        "or --package");
            return false;
        }
        options.checkFolder = parser.value(checkFolder);
        options.checkMunicipio = parser.value(municipio);
        if (options.checkFolder.isEmpty()) {
            *errorText = QStringLiteral("--check-folder needs a folder");
            return false;
        }
        return true;
    }

    ExportInputs& in = options.inputs;
    ExportParams::load(in);
    if (parser.isSet(month)) {
        bool ok = false;
        const int m = parser.value(month).toInt(&ok);
        in.month = ok && m >= 1 && m <= 12 ? m : 0; // refused by the run with its own message
    }
    if (parser.isSet(months)) {
        if (parser.isSet(month)) {
            *errorText = QStringLiteral("--month and --months exclude each other");
            return false;
        }
        options.months = monthRange(parser.value(months));
        if (options.months.isEmpty()) {
            *errorText = QStringLiteral("--months takes a range of months such as 01-12");
            return false;
        }
        in.month = options.months.first();
    }
    in.inicial = ExportInputs::inicialForMonth(in.month);
    options.errorReport = parser.value(report);
    options.package = parser.isSet(package);
    options.checkData = parser.isSet(checkData);
    if (options.checkData && (parser.isSet(months) || options.package)) {
        *errorText = QStringLiteral("--check-data runs alone: no --months, no --package");
        return false;
    }
    if (parser.isSet(root))
        in.root = parser.value(root);
    if (parser.isSet(municipio))
        in.municipio = parser.value(municipio);
    if (parser.isSet(empresa)) {
        in.empresa = parser.value(empresa);
        options.empresaGiven = true;
    }
    if (parser.isSet(tipo)) {
        bool ok = false;
        const int t = parser.value(tipo).toInt(&ok);
        if (!ok || t < 0 || t > 2) {
            *errorText = QStringLiteral("--tipo-entidade must be 0, 1 or 2");
            return false;
        }
        in.tipoEntidade = t;
    }
    for (qsizetype i = 0; i < on.size(); ++i) {
        if (parser.isSet(on.at(i)) && parser.isSet(off.at(i))) {
            *errorText = QStringLiteral("--%1 and --sem-%1 exclude each other")
                             .arg(QLatin1String(kToggles[i].name));
            return false;
        }
        if (parser.isSet(on.at(i)))
            in.*kToggles[i].field = true;
        if (parser.isSet(off.at(i)))
            in.*kToggles[i].field = false;
        if (kToggles[i].field == &ExportInputs::inicial &&
            (parser.isSet(on.at(i)) || parser.isSet(off.at(i))))
            options.orcamentoGiven = parser.isSet(on.at(i)) ? 1 : 0;
    }
    return true;
}

ExportInputs inputsForMonth(const CliOptions& options, int month) {
    ExportInputs in = options.inputs;
    in.month = month;
    in.inicial = options.orcamentoGiven >= 0 ? options.orcamentoGiven == 1
                                             : ExportInputs::inicialForMonth(month);
    return in;
}

} // namespace kavra::cli
