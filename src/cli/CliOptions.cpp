#include "cli/CliOptions.h"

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
    "\nWith --check-folder DIR nothing is exported: every export file in DIR is\n"
    "checked against the court's layouts (municipality: --municipio, or the one\n"
    "of the files' first record; month: each file's name), one line per fault.\n"
    "Exit status 0 no fault, 1 faults found, 4 the folder cannot be read.\n";
} // namespace

bool parseOptions(const QStringList& arguments, CliOptions& options, QString* errorText) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the monthly export files for the audit court from the year's database."));
    parser.addHelpOption();
    const QCommandLineOption month({QStringLiteral("m"), QStringLiteral("month")},
                                   QStringLiteral("Reference month, 01 to 12."),
                                   QStringLiteral("MM"));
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
                       "layouts; nothing is exported."),
        QStringLiteral("DIR"));
    parser.addOptions({month, root, municipio, empresa, tipo, programDir, report, checkFolder});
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
    in.inicial = ExportInputs::inicialForMonth(in.month);
    options.errorReport = parser.value(report);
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
    }
    return true;
}

} // namespace kavra::cli
