/*
 * Turns kavra-export's command line into CliOptions. QCommandLineParser reads the arguments, while
 * helpText and parserError give its help and its errors in Portuguese. parseOptions then checks
 * which options may be combined and fills the export inputs. The inputs start from the saved
 * export parameters, and only the options actually given override them. The kToggles table pairs
 * each include switch with its sem- switch on one boolean field of ExportInputs. For a --months
 * range, inputsForMonth derives each month's inputs afterwards, recomputing the initial-budget
 * flag unless an option fixed it.
 */
#include "cli/CliOptions.h"

#include "cli/MonthRange.h"
#include "data/ExportParams.h"
#include "export/ExportRun.h"

#include <QCommandLineParser>

namespace kavra::cli {

namespace {
// A pointer to a bool member lets one loop in parseOptions set any of the six input flags. The
// what text completes both the "Inclui" and the "Deixa de fora" help sentences.
struct Toggle {
    const char* name;
    bool ExportInputs::*field;
    const char* what;
};
// An entry's position is the index shared with the on and off lists built in parseOptions. This
// order is therefore the order of the toggles in the help and in their error messages.
const Toggle kToggles[] = {
    {"orcamento", &ExportInputs::inicial,
     "o orçamento inicial na pasta 00 (sem a opção: só em janeiro)"},
    {"licitacoes", &ExportInputs::licitacao, "os arquivos de licitações"},
    {"contratos", &ExportInputs::contratos, "os arquivos de contratos"},
    {"obras", &ExportInputs::obras, "o arquivo de obras"},
    {"patrimonio", &ExportInputs::patrimonio, "os arquivos de patrimônio"},
    {"pessoal", &ExportInputs::pessoal, "a lista dos arquivos da folha"},
};

// Appended verbatim after the generated option list, so its own line breaks and indentation are
// kept.
const char* const kHelpTail =
    "\nAs entradas não informadas vêm do KAVRAPARAM.ini, como na tela de geração.\n"
    "O ano e a base de dados vêm do Velt.ini da pasta do programa.\n\n"
    "Situação de saída:\n"
    "  0  arquivos gerados com sucesso\n"
    "  1  arquivos gerados com erros (veja LOG_ERROS.XML na pasta do programa)\n"
    "  2  nenhum arquivo para ser exportado\n"
    "  3  uma entrada ou uma condição prévia foi recusada (mensagem impressa)\n"
    "  4  erro de base de dados ou de arquivo\n"
    "  5  cancelada (Ctrl-C: o arquivo em andamento é terminado antes)\n"
    " 64  erro de uso das opções\n"
    "Com --months, a situação do mês que interrompeu o intervalo (3, 4 ou 5);\n"
    "senão 1 quando algum mês registrou erros, 2 quando nenhum mês teve o que\n"
    "exportar, 0 nos outros casos.\n"
    "\nCom --check-folder PASTA nada é exportado: cada arquivo de exportação da\n"
    "PASTA é conferido contra os leiautes do Tribunal (município: --municipio, ou\n"
    "o do primeiro registro dos arquivos; mês: o nome de cada arquivo), uma linha\n"
    "por erro; depois os arquivos são conferidos entre si como faz o Tribunal\n"
    "(NE, AE, LQ e NP contra o BD, por órgão e unidade), uma linha por diferença.\n"
    "Situação 0 sem erro nem diferença, 1 com algum, 4 a pasta não pode ser lida.\n"
    "\nPasta do programa: a pasta do executável; no programa instalado (com\n"
    "share/kavra ao lado de bin), ~/.config/kavra (ou $XDG_CONFIG_HOME/kavra).\n"
    "--program-dir escolhe outra.\n";

// Descriptions wrap so that help lines stay within 79 columns, unless one word is longer than
// that.
constexpr int kHelpWidth = 79;
// The default's cap, as the help tells it, and the most --jobs takes.
const int kMostJobsShown = ExportRun::mostDefaultJobs();
// The highest value --jobs accepts, separate from the default's cap shown in the help.
constexpr int kMostJobsAccepted = 32;

// Qt's own help text is in English: the options are listed here, in the
// users' language, in the order they were added.
QString helpText(const QString& description, const QList<QCommandLineOption>& options) {
    // The first pass builds each option's left-hand form, such as "-m, --month <MM>", and finds
    // the widest one, so every description can start in the same column.
    QList<QString> names;
    qsizetype width = 0;
    for (const QCommandLineOption& o : options) {
        QStringList forms;
        for (const QString& n : o.names())
            forms << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString name = forms.join(QStringLiteral(", "));
        if (!o.valueName().isEmpty())
            name += QStringLiteral(" <") + o.valueName() + QLatin1Char('>');
        names << name;
        width = qMax(width, name.size());
    }
    // Example: if the widest form is 20 characters, descriptions start at column 24: two spaces of
    // indent, then the form padded to 22.
    const qsizetype indent = 2 + width + 2;
    QString text = QStringLiteral("Uso: kavra-export [opções]\n") + description +
                   QStringLiteral("\n\nOpções:\n");
    for (qsizetype i = 0; i < options.size(); ++i) {
        QString line = QStringLiteral("  ") + names[i].leftJustified(width + 2);
        qsizetype column = indent;
        for (const QString& word : options[i].description().split(QLatin1Char(' '))) {
            // A word wraps only when the line already holds a word and the word would pass
            // kHelpWidth, so the first word is never split. Example: at column 75, a 5-letter word
            // needs 75+1+5 = 81 > 79, so it starts a new line at the indent.
            if (column > indent && column + 1 + word.size() > kHelpWidth) {
                line += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
                column = indent;
            } else if (column > indent) {
                line += QLatin1Char(' ');
                ++column;
            }
            line += word;
            column += word.size();
        }
        text += line + QLatin1Char('\n');
    }
    return text;
}

// The parser's own complaints, said in Portuguese.
QString parserError(const QCommandLineParser& parser) {
    // Unknown options are named from the parser's list, not from its English error text.
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("opção desconhecida: %1")
            .arg(parser.unknownOptionNames().join(QStringLiteral(", ")));
    static const struct {
        const char* english;
        const char* portuguese;
    } kTexts[] = {{"Missing value after '%1'.", "falta o valor depois de %1"},
                  {"Unexpected value after '%1'.", "valor inesperado depois de %1"}};
    // Each English template is split at %1 into a head and a tail. A message that starts with the
    // head and ends with the tail has the text between them put into the Portuguese form. Example:
    // "Missing value after '--month'." gives "falta o valor depois de --month".
    const QString error = parser.errorText();
    for (const auto& t : kTexts) {
        const QString english = QLatin1String(t.english);
        const qsizetype at = english.indexOf(QStringLiteral("%1"));
        const QString head = english.left(at);
        const QString tail = english.mid(at + 2);
        if (error.startsWith(head) && error.endsWith(tail))
            return QString::fromUtf8(t.portuguese)
                .arg(error.mid(head.size(), error.size() - head.size() - tail.size()));
    }
    // Any other parser error is returned in the parser's own words.
    return error;
}
} // namespace

bool parseOptions(const QStringList& arguments, CliOptions& options, QString* errorText) {
    QCommandLineParser parser;
    const QString description = QStringLiteral(
        "Grava os arquivos mensais de prestação de contas ao Tribunal de Contas a partir\n"
        "da base de dados do ano.");
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption month({QStringLiteral("m"), QStringLiteral("month")},
                                   QStringLiteral("Mês de referência, 01 a 12."),
                                   QStringLiteral("MM"));
    const QCommandLineOption months(
        QStringLiteral("months"),
        QStringLiteral("Uma geração por mês do intervalo, em ordem (por exemplo 01-12)."),
        QStringLiteral("MM-MM"));
    const QCommandLineOption root({QStringLiteral("r"), QStringLiteral("root")},
                                  QStringLiteral("Pasta raiz; os arquivos vão para PASTA/MM/."),
                                  QStringLiteral("PASTA"));
    const QCommandLineOption municipio(QStringLiteral("municipio"),
                                       QStringLiteral("Código do município no Tribunal (dígitos)."),
                                       QStringLiteral("N"));
    const QCommandLineOption empresa(
        QStringLiteral("empresa"), QStringLiteral("Código da entidade contábil."), QStringLiteral("E"));
    const QCommandLineOption tipo(
        QStringLiteral("tipo-entidade"),
        QStringLiteral("Tipo de entidade: 0 Prefeitura, 1 Câmara, 2 Institutos e Outros."),
        QStringLiteral("0|1|2"));
    const QCommandLineOption programDir(QStringLiteral("program-dir"),
                                        QStringLiteral("Pasta do programa (Velt.ini, LOG_ERROS.XML)."),
                                        QStringLiteral("PASTA"));
    const QCommandLineOption report(
        QStringLiteral("error-report"),
        QStringLiteral("Depois da geração, grava o relatório de erros em PDF."),
        QStringLiteral("ARQUIVO.pdf"));
    const QCommandLineOption checkFolder(
        QStringLiteral("check-folder"),
        QStringLiteral("Confere os arquivos já gravados na PASTA contra os leiautes do "
                       "Tribunal e entre si; nada é exportado."),
        QStringLiteral("PASTA"));
    const QCommandLineOption checkData(
        QStringLiteral("check-data"),
        QStringLiteral("Não grava nada: lista o que nos cadastros e nos dados do mês deixará "
                       "os arquivos errados ou incompletos (saída 0 nada, 1 pendências). Com "
                       "--error-report, também em PDF."));
    const QCommandLineOption package(
        QStringLiteral("package"),
        QStringLiteral("Depois de uma geração que gravou arquivos, reúne a pasta do mês em "
                       "PASTA/ENTREGA_<aaaamm>.zip com o manifesto (MANIFESTO.TXT)."));
    const QCommandLineOption jobs(
        QStringLiteral("jobs"),
        QStringLiteral("Arquivos calculados ao mesmo tempo, cada um em uma conexão com a base "
                       "de dados (padrão: %1, o número de núcleos até %2); gravados e "
                       "relatados na ordem de sempre, iguais aos de uma conexão só.")
            .arg(ExportRun::defaultJobs())
            .arg(kMostJobsShown),
        QStringLiteral("N"));
    // This list sets both what the parser takes and the order of the help text; the toggle pairs
    // are added after it.
    const QList<QCommandLineOption> listed = {help,     month,   months,     checkData,
                                              package,  root,    municipio,  empresa,
                                              tipo,     jobs,    programDir, report,
                                              checkFolder};
    parser.addOptions(listed);
    // on[i], off[i] and kToggles[i] always describe the same field.
    QList<QCommandLineOption> on, off;
    for (const Toggle& t : kToggles) {
        on << QCommandLineOption(QLatin1String(t.name),
                                 QStringLiteral("Inclui %1.").arg(QString::fromUtf8(t.what)));
        off << QCommandLineOption(QStringLiteral("sem-") + QLatin1String(t.name),
                                  QStringLiteral("Deixa de fora %1.").arg(QString::fromUtf8(t.what)));
        parser.addOption(on.last());
        parser.addOption(off.last());
    }
    // errorText must not be null, since every refusal writes through it.
    if (!parser.parse(arguments)) {
        *errorText = parserError(parser);
        return false;
    }
    // Help takes priority: no other option is read or validated, and the inputs are never loaded.
    if (parser.isSet(help)) {
        QList<QCommandLineOption> all = listed;
        for (qsizetype i = 0; i < on.size(); ++i)
            all << on.at(i) << off.at(i);
        options.helpAsked = true;
        options.helpText = helpText(description, all) + QString::fromUtf8(kHelpTail);
        return true;
    }

    // --check-folder returns before the saved parameters are loaded and reads only the folder and
    // --municipio. The other export options given with it are ignored.
    if (parser.isSet(checkFolder)) {
        if (parser.isSet(months) || parser.isSet(checkData) || parser.isSet(package)) {
            *errorText = QStringLiteral("--check-folder é usada sozinha: sem --months, "
                                        "--check-data nem --package");
            return false;
        }
        options.checkFolder = parser.value(checkFolder);
        options.checkMunicipio = parser.value(municipio);
        if (options.checkFolder.isEmpty()) {
            *errorText = QStringLiteral("--check-folder precisa de uma pasta");
            return false;
        }
        return true;
    }

    ExportInputs& in = options.inputs;
    // The saved parameters come first; each option handled below overrides a single field.
    ExportParams::load(in);
    if (parser.isSet(month)) {
        bool ok = false;
        const int m = parser.value(month).toInt(&ok);
        // An invalid month becomes 0 rather than an error here. Example: both --month 13 and
        // --month ab set 0.
        in.month = ok && m >= 1 && m <= 12 ? m : 0; // refused by the run with its own message
    }
    if (parser.isSet(months)) {
        if (parser.isSet(month)) {
            *errorText = QStringLiteral("--month e --months não podem ser usadas juntas");
            return false;
        }
        // Only the first month of the range goes into the inputs; later months come from
        // inputsForMonth.
        options.months = monthRange(parser.value(months));
        if (options.months.isEmpty()) {
            *errorText = QStringLiteral("--months recebe um intervalo de meses, como 01-12");
            return false;
        }
        in.month = options.months.first();
    }
    // The flag is derived from the chosen month, replacing the saved value. This happens before
    // the toggles, so an explicit --orcamento or --sem-orcamento below still wins.
    in.inicial = ExportInputs::inicialForMonth(in.month);
    if (parser.isSet(jobs)) {
        bool ok = false;
        options.jobs = parser.value(jobs).toInt(&ok);
        // Example: --jobs 0, --jobs 33 and --jobs x are refused; 1 to 32 are accepted.
        if (!ok || options.jobs < 1 || options.jobs > kMostJobsAccepted) {
            *errorText = QStringLiteral("--jobs deve ser um número de 1 a %1").arg(kMostJobsAccepted);
            return false;
        }
    }
    // Empty when --error-report is absent.
    options.errorReport = parser.value(report);
    options.package = parser.isSet(package);
    options.checkData = parser.isSet(checkData);
    // The data check covers a single month, so combining it with --months or --package is refused.
    if (options.checkData && (parser.isSet(months) || options.package)) {
        *errorText = QStringLiteral("--check-data é usada sozinha: sem --months nem --package");
        return false;
    }
    if (parser.isSet(root))
        in.root = parser.value(root);
    if (parser.isSet(municipio))
        in.municipio = parser.value(municipio);
    if (parser.isSet(empresa)) {
        in.empresa = parser.value(empresa);
        // Records that the entity code came from the command line rather than from the saved
        // parameters.
        options.empresaGiven = true;
    }
    if (parser.isSet(tipo)) {
        bool ok = false;
        const int t = parser.value(tipo).toInt(&ok);
        if (!ok || t < 0 || t > 2) {
            *errorText = QStringLiteral("--tipo-entidade deve ser 0, 1 ou 2");
            return false;
        }
        in.tipoEntidade = t;
    }
    // For each toggle, giving both forms is refused and giving one form sets the field. Giving
    // neither keeps the saved value, or for inicial the value derived from the month.
    for (qsizetype i = 0; i < on.size(); ++i) {
        if (parser.isSet(on.at(i)) && parser.isSet(off.at(i))) {
            *errorText = QStringLiteral("--%1 e --sem-%1 não podem ser usadas juntas")
                             .arg(QLatin1String(kToggles[i].name));
            return false;
        }
        if (parser.isSet(on.at(i)))
            in.*kToggles[i].field = true;
        if (parser.isSet(off.at(i)))
            in.*kToggles[i].field = false;
        // For the budget toggle the choice is also stored as 1 or 0, so inputsForMonth keeps it
        // for every month of a range. With neither form given, orcamentoGiven is left unchanged.
        if (kToggles[i].field == &ExportInputs::inicial &&
            (parser.isSet(on.at(i)) || parser.isSet(off.at(i))))
            options.orcamentoGiven = parser.isSet(on.at(i)) ? 1 : 0;
    }
    return true;
}

ExportInputs inputsForMonth(const CliOptions& options, int month) {
    // A copy of the parsed inputs with only month and inicial changed. Example: with no budget
    // option, month 1 gets inicialForMonth(1) and month 2 gets inicialForMonth(2); with
    // --sem-orcamento, every month gets false.
    ExportInputs in = options.inputs;
    in.month = month;
    in.inicial = options.orcamentoGiven >= 0 ? options.orcamentoGiven == 1
                                             : ExportInputs::inicialForMonth(month);
    return in;
}

} // namespace kavra::cli
