/*
 * Compares, per organ and unit, the month's totals of four expense document files against the
 * matching columns of the expense balance file, and ties each difference to log entries that may
 * explain it. crossPairs names each document file and record type with the balance column it must
 * match. crossCheck sums both sides of every pair whose two files were produced, finding field
 * positions through the record layouts. explainDifferences attaches log entries by unit, and
 * crossCheckEntry and differenceLine turn a difference into a log entry or a line of text.
 */
#include "export/check/CrossCheck.h"

#include "export/RecordHelpers.h"
#include "export/check/RecordText.h"

#include <QDir>
#include <QFile>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

namespace kavra {

namespace {

constexpr int kSeqConferencia = 991;
const QString kTipoConferencia = QStringLiteral("CONFERÊNCIA ENTRE ARQUIVOS");

// The entries of other checks that explain a difference, by their own texts.
const QString kTipoEmpenho = QStringLiteral("EMPENHO");
const QString kFornecedorAusente = QStringLiteral("FORNECEDOR NÃO CADASTRADO, CÓDIGO: ");
const QString kTipoBalancete = QStringLiteral("BALANCETE");
const QString kFicha = QStringLiteral("FICHA: ");
const QString kEntidade = QStringLiteral(" ENT: ");

// The expense balance's amounts of the month, counted from 1 in its layout.
constexpr int kBdEmpenhoMes = 11;     // VLREMPENHO_MES
constexpr int kBdAnulacaoEmpMes = 13; // VLRANULACAOEMP_MES
constexpr int kBdLiquidadoMes = 16;   // VLRLIQ_MES
constexpr int kBdPagoMes = 20;        // VLRPAGO_MES

// Where a side's fields are in its records (0-based, the type being field 0).
struct SideFields {
    qsizetype count = 0;
    qsizetype organ = 0;
    qsizetype unit = 0;
    qsizetype amount = 0;
    int decimals = 2;
};

// The organ and unit are the two codes after the budget reference; the
// amount is the side's one among the layout's amounts.
SideFields fieldsOf(const CrossSide& side, const Layouts& layouts) {
    // Walks the layout once. The first Budget field followed by two width-2 Code fields fixes
    // organ and unit, and the side.amount-th Amount field, counted from 1, fixes the amount, whose
    // rule width is taken as its decimals and must be 2. Positions are shifted by one because
    // record field 0 is the type. Example: Budget at layout index 4 with Codes at 5 and 6 gives
    // organ 6 and unit 7.
    const RecordLayout* layout = layouts.find(side.type);
    const auto fail = [&] {
        throw std::invalid_argument("no organ, unit or amount " + std::to_string(side.amount) +
                                    " in the layout of record " + side.type.toStdString());
    };
    if (!layout)
        fail();
    SideFields f;
    // Includes the type field, so a record line must split into one more field than the layout
    // lists.
    f.count = layout->fields.size() + 1;
    int amounts = 0;
    for (qsizetype i = 0; i < layout->fields.size(); ++i) {
        const FieldRule& rule = layout->fields[i];
        // An organ of 0 means none found yet; a real match is at least 2, so only the first match
        // is kept.
        if (rule.kind == FieldRule::Budget && !f.organ && i + 2 < layout->fields.size() &&
            layout->fields[i + 1].kind == FieldRule::Code && layout->fields[i + 1].width == 2 &&
            layout->fields[i + 2].kind == FieldRule::Code && layout->fields[i + 2].width == 2) {
            f.organ = i + 2;
            f.unit = i + 3;
        }
        if (rule.kind == FieldRule::Amount && ++amounts == side.amount) {
            f.amount = i + 1;
            f.decimals = rule.width;
        }
    }
    if (!f.organ || !f.amount || f.decimals != 2)
        fail();
    return f;
}

// Strips one pair of surrounding quotes and reads the bytes as Latin-1; a lone quote character is
// kept as it is.
QString unquoted(QByteArrayView field) {
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = field.sliced(1, field.size() - 2);
    return QString::fromLatin1(field);
}

using UnitSums = std::map<std::pair<QString, QString>, qint64>;

// One side's total per organ and unit; false when the file cannot be read.
bool sumSide(const QString& path, const CrossSide& side, const Layouts& layouts, UnitSums& sums,
             QString* error) {
    if (!QFile::exists(path))
        return true; // produced empty
    const SideFields where = fieldsOf(side, layouts);
    const QByteArray type = '"' + side.type + '"';
    bool overflow = false;
    const auto problem = readRecordLines(
        path,
        [&](QByteArrayView line, bool) {
            if (line.endsWith('\r'))
                line.chop(1);
            const RecordFields fields = splitRecord(line);
            qint64 cents = 0;
            // Lines of another record type, with the wrong field count, or whose amount does not
            // read are skipped silently.
            if (fields.size() != where.count || fields[0] != type ||
                !readAmount(fields[where.amount], where.decimals, &cents))
                return;
            if (side.positiveOnly && cents <= 0)
                return;
            qint64& sum = sums[{unquoted(fields[where.organ]), unquoted(fields[where.unit])}];
            const qint64 add = side.negated ? -cents : cents;
            // The lower bound is -max rather than the type's minimum. A step that would pass
            // either bound leaves the sum unchanged and flags overflow; reading goes on, but the
            // side then counts as unreadable.
            constexpr qint64 max = std::numeric_limits<qint64>::max();
            if ((add > 0 && sum > max - add) || (add < 0 && sum < -max - add))
                overflow = true;
            else
                sum += add;
        },
        [] {});
    if (problem)
        *error = *problem;
    else if (overflow)
        *error = QStringLiteral("a soma dos valores passa do maior valor que se pode somar");
    return !problem && !overflow;
}

QString fileName(const CrossSide& side, const QString& stamp) {
    return side.code + stamp + side.extension;
}

// The ficha of an entry about a ficha outside the category or project
// tables, which the balance leaves out and the documents carry; empty for
// any other entry.
QString fichaOutsideTables(const ErrorLogEntry& e) {
    // Only BALANCETE entries whose id begins with "FICHA: " and whose error names an unregistered
    // classification or project/activity qualify; the ficha is the rest of the id, trimmed.
    const bool outside =
        (e.erro.startsWith(QStringLiteral("CLASSIFICAÇÃO ")) &&
         e.erro.contains(QStringLiteral("NÃO CADASTRADA NA TABELA DE CATEGORIAS"))) ||
        (e.erro.startsWith(QLatin1String("PROJETO/ATIVIDADE ")) &&
         e.erro.contains(QStringLiteral(" NÃO CADASTRADO")));
    if (e.tipo != kTipoBalancete || !e.id.startsWith(kFicha) || !outside)
        return {};
    return e.id.mid(kFicha.size()).trimmed();
}

// The unit (as written, two characters) that a log entry explains: empty when
// it explains none, "*" for every unit (its entity is not known).
QString explainedUnit(const ErrorLogEntry& e, const QHash<QString, QString>& entityOfFicha) {
    // A missing-supplier EMPENHO entry takes its entity from after " ENT: " in the id, padded to
    // two digits ("ENT: 3" gives "03"); without that marker it explains every unit. A ficha entry
    // takes its entity from entityOfFicha, and a ficha missing from the map also explains every
    // unit.
    if (e.tipo == kTipoEmpenho && e.erro.startsWith(kFornecedorAusente)) {
        const qsizetype at = e.id.indexOf(kEntidade);
        return at < 0 ? QStringLiteral("*")
                      : ZerosEsquerda(2, e.id.mid(at + kEntidade.size()).trimmed());
    }
    const QString ficha = fichaOutsideTables(e);
    if (ficha.isEmpty())
        return {};
    const QString entity = entityOfFicha.value(ficha);
    return entity.isEmpty() ? QStringLiteral("*") : ZerosEsquerda(2, entity);
}

} // namespace

const QList<CrossPair>& crossPairs() {
    // A document file's amount against a month's column of BD; `movements`
    // and `requirement` tell the user where the difference may come from.
    const auto pair = [](const char* code, const char* type, int amount, int bdAmount,
                         const QString& what, const QString& movements,
                         const QString& requirement) {
        return CrossPair{
            {QLatin1String(code), QStringLiteral(".DCD"), type, amount},
            {QStringLiteral("BD"), QStringLiteral(".BAL"), "302", bdAmount},
            what,
            QStringLiteral("Confira no módulo \"Contas\" %1 do mês da unidade: %2, e a sua ficha "
                           "de classificação e projeto/atividade cadastrados nas tabelas.")
                .arg(movements, requirement)};
    };
    static const QList<CrossPair> pairs = [&] {
        QList<CrossPair> list{
            pair("NE", "601", 2, kBdEmpenhoMes, QStringLiteral("EMPENHOS DO MÊS"),
                 QStringLiteral("os empenhos"),
                 QStringLiteral("cada empenho precisa de fornecedor cadastrado")),
            pair("AE", "606", 2, kBdAnulacaoEmpMes, QStringLiteral("ANULAÇÕES DE EMPENHO DO MÊS"),
                 QStringLiteral("as anulações de empenho"),
                 QStringLiteral("cada anulação precisa apontar o empenho que anula")),
            pair("LQ", "612", 1, kBdLiquidadoMes, QStringLiteral("LIQUIDAÇÕES DO MÊS"),
                 QStringLiteral("as liquidações"),
                 QStringLiteral("o empenho de cada uma precisa de fornecedor cadastrado")),
            pair("NP", "604", 1, kBdPagoMes, QStringLiteral("PAGAMENTOS DO MÊS"),
                 QStringLiteral("os pagamentos"),
                 QStringLiteral("o empenho de cada um precisa de fornecedor cadastrado")),
        };
        // Annulments are written negative; the balance holds them positive.
        list[1].document.negated = true;
        // A negative payment line is a reversal, which the balance holds in a
        // column of its own.
        list[3].document.positiveOnly = true;
        return list;
    }();
    return pairs;
}

CrossCheckResult crossCheck(const QString& folder, const QString& stamp,
                            const std::function<bool(const QString& name)>& produced,
                            const Layouts& layouts) {
    CrossCheckResult result;
    const QDir dir(folder);
    for (const CrossPair& pair : crossPairs()) {
        PairTotals totals;
        totals.pair = &pair;
        totals.documentFile = fileName(pair.document, stamp);
        totals.balanceFile = fileName(pair.balance, stamp);
        // A pair is checked only when the run produced both of its files; a produced file absent
        // from the folder sums as empty.
        if (!produced(totals.documentFile) || !produced(totals.balanceFile))
            continue;
        UnitSums document, balance;
        QString error;
        // An unreadable side drops the whole pair from result.pairs and is reported in
        // `unreadable` under its file name.
        if (!sumSide(dir.filePath(totals.documentFile), pair.document, layouts, document, &error)) {
            result.unreadable << totals.documentFile + QStringLiteral(": ") + error;
            continue;
        }
        if (!sumSide(dir.filePath(totals.balanceFile), pair.balance, layouts, balance, &error)) {
            result.unreadable << totals.balanceFile + QStringLiteral(": ") + error;
            continue;
        }
        // Joins both sides' keys so that a unit found in only one file is compared against 0;
        // std::map keeps the units ordered by organ, then unit.
        UnitSums both;
        for (const auto& [key, cents] : document)
            both[key] = 0;
        for (const auto& [key, cents] : balance)
            both[key] = 0;
        for (const auto& [key, unused] : both) {
            const auto d = document.find(key);
            const auto b = balance.find(key);
            totals.units << UnitTotals{key.first, key.second, d == document.end() ? 0 : d->second,
                                       b == balance.end() ? 0 : b->second};
        }
        result.pairs << totals;
    }
    return result;
}

// Collects the fichas of unregistered-classification or project balance entries, the same fichas
// explainedUnit looks up in entityOfFicha.
QStringList fichasOfExplainingEntries(const QList<ErrorLogEntry>& log) {
    QStringList fichas;
    for (const ErrorLogEntry& e : log)
        if (const QString ficha = fichaOutsideTables(e); !ficha.isEmpty())
            fichas << ficha;
    return fichas;
}

QList<CrossDifference> explainDifferences(const CrossCheckResult& result,
                                          const QList<ErrorLogEntry>& log,
                                          const QHash<QString, QString>& entityOfFicha) {
    QList<std::pair<QString, ErrorLogEntry>> explaining;
    for (const ErrorLogEntry& e : log) {
        const QString unit = explainedUnit(e, entityOfFicha);
        if (!unit.isEmpty())
            explaining.append({unit, e});
    }
    QList<CrossDifference> differences;
    for (const PairTotals& pair : result.pairs)
        for (const UnitTotals& unit : pair.units) {
            if (unit.difference() == 0)
                continue;
            CrossDifference d{pair.pair, pair.documentFile, pair.balanceFile, unit, {}};
            // An entry for "*" is attached to every difference, so one entry of unknown entity can
            // explain several units.
            for (const auto& [explained, entry] : explaining)
                if (explained == unit.unit || explained == QLatin1String("*"))
                    d.explainedBy << entry;
            differences << d;
        }
    return differences;
}

// Splits the magnitude into whole and two-digit parts: -12345 gives "-123.45" and 7 gives "0.07".
QString centsText(qint64 cents) {
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The solution either gives the pair's `where` hint, when no entry explains the unit, or lists
// each explaining entry on its own line as tipo | id | erro.
ErrorLogEntry crossCheckEntry(const CrossDifference& d) {
    ErrorLogEntry e;
    e.seq = kSeqConferencia;
    e.status = QStringLiteral("E");
    e.tipo = kTipoConferencia;
    e.id = QStringLiteral("%1 x %2 ÓRGÃO: %3 UNIDADE: %4")
               .arg(d.documentFile, d.balanceFile, d.totals.organ, d.totals.unit);
    e.erro = QStringLiteral("%1: %2 NO %3, %4 NO %5, DIFERENÇA %6")
                 .arg(d.pair->what, centsText(d.totals.document), d.documentFile,
                      centsText(d.totals.balance), d.balanceFile, centsText(d.totals.difference()));
    if (d.explainedBy.isEmpty()) {
        e.solucao =
            QStringLiteral("Nenhum erro desta geração explica a diferença. ") + d.pair->where;
    } else {
        e.solucao = QStringLiteral("A diferença vem dos erros abaixo, registrados nesta geração; "
                                   "corrija-os e gere os arquivos de novo:");
        for (const ErrorLogEntry& x : d.explainedBy)
            e.solucao += QStringLiteral("\n%1 | %2 | %3").arg(x.tipo, x.id, x.erro);
    }
    return e;
}

// Reuses the entry's erro text, so the line and the log entry state the same figures.
QString differenceLine(const CrossDifference& d) {
    return QStringLiteral("ÓRGÃO %1 UNIDADE %2: ").arg(d.totals.organ, d.totals.unit) +
           crossCheckEntry(d).erro;
}

} // namespace kavra
