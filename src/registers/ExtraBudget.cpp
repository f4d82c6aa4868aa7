/*
 * Holds two things. The first is the court's table of extra-budget codes, read from an XML data
 * packet that is created from built-in defaults when the file is missing. The second is
 * ExtraSheets, which loads the revenue (RECDIS with RECTAB) or expense (DESDIS with TABUNIDADE)
 * sheets flagged EXTRA = 'S' in batches. Edits to the EXP_TCE mark and the BALCO_TCE code stay in
 * memory, and changed() compares them with the values as read. save() sends only the changed rows
 * through a RegisterModel and, once stored, makes the as-read values match the edits. open() must
 * run before any fetch.
 */
#include "registers/ExtraBudget.h"

#include "data/FolderCodes.h"
#include "data/Query.h"
#include "data/TextRules.h"
#include "registers/RegisterModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <algorithm>

namespace kavra {

namespace {
const QString kCodigo = QStringLiteral("CODIGO");
const QString kDescricao = QStringLiteral("DESCRICAO");
const QString kFicha = QStringLiteral("FICHA");
const QString kExpTce = QStringLiteral("EXP_TCE");
const QString kBalcoTce = QStringLiteral("BALCO_TCE");

// Describes the one table save() writes: keyed on FICHA, with only FICHA, EXP_TCE and BALCO_TCE as
// columns.
RegisterTable sheetsTable(ExtraSide side) {
    const QString table =
        side == ExtraSide::Revenue ? QStringLiteral("RECDIS") : QStringLiteral("DESDIS");
    return {table,
            kFicha,
            {kFicha, kExpTce, kBalcoTce},
            QStringLiteral("SELECT FICHA, EXP_TCE, BALCO_TCE FROM %1 WHERE FICHA = ?").arg(table),
            {}};
}

// CHAR columns come padded with blanks through the driver.
QString text(const QVariant& v) {
    QString t = v.isNull() ? QString() : v.toString();
    // Only trailing blanks are chopped, and NULL becomes empty, so a NULL and a blank column
    // compare equal in changed().
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}
} // namespace

// ------------------------------------------------------------------ CourtCodes

QString CourtCodes::defaultPath() {
    return CaminhoBase(QStringLiteral("TD")) + QStringLiteral("KAVRA_RECEITA_EXT2009.XML");
}

// The default packet has 28 rows. First come the executive's "Restos a Pagar" rows 100002004 to
// 100002009, then the tail codes starting with '1' (199999999 among them), then 200002004 to
// 200002009, then the tail codes starting with '2'.
DataPacket CourtCodes::defaultTable() {
    DataPacket p;
    p.fields << DataPacketField{kCodigo, QStringLiteral("string"), 256, {}}
             << DataPacketField{kDescricao, QStringLiteral("string"), 256, {}};
    QStringList legislative;
    for (int year = 2004; year <= 2009; ++year) {
        const QString name = QStringLiteral("Restos a Pagar %1").arg(year);
        p.rows << QStringList{QStringLiteral("10000%1").arg(year), name};
        legislative << QStringLiteral("20000%1").arg(year) << name;
    }
    const char* const tail[][2] = {
        {"199999999", "Repasse do Duodecimo da Camara"},
        {"100010000", "Salario Familia"},
        {"100020000", "Salario Maternidade"},
        {"100030000", "Contribuição Previdenciaria - Regime Proprio"},
        {"100040000", "Contribuicao Previdenciaria - INSS"},
        {"100050000", "PASEP"},
        {"100060000", "ISS"},
        {"100070000", "IRRF"},
        {"100080000", "ARO"},
        {"200010000", "Salario Familia"},
        {"200020000", "Salario Maternidade"},
        {"200030000", "Contribuição Previdenciaria - Regime Proprio"},
        {"200040000", "Contribuicao Previdenciaria - INSS"},
        {"200050000", "PASEP"},
        {"200060000", "ISS"},
        {"200070000", "IRRF"},
    };
    // The executive's rows first, then the legislative's.
    for (const auto& [code, name] : tail)
        if (code[0] == '1')
            p.rows << QStringList{QString::fromUtf8(code), QString::fromUtf8(name)};
    // legislative holds code and name pairs flattened into one list, so it is stepped by two.
    for (qsizetype i = 0; i < legislative.size(); i += 2)
        p.rows << QStringList{legislative[i], legislative[i + 1]};
    for (const auto& [code, name] : tail)
        if (code[0] == '2')
            p.rows << QStringList{QString::fromUtf8(code), QString::fromUtf8(name)};
    return p;
}

// A missing file, an unreadable packet or a packet lacking either column leaves present() false
// and both containers empty.
CourtCodes CourtCodes::read(const QString& path) {
    CourtCodes c;
    if (!QFile::exists(path))
        return c;
    const std::optional<DataPacket> p = readDataPacket(path);
    if (!p)
        return c;
    const qsizetype code = p->fieldIndex(kCodigo);
    const qsizetype description = p->fieldIndex(kDescricao);
    if (code < 0 || description < 0)
        return c;
    c.m_present = true;
    for (const QStringList& r : p->rows) {
        c.m_rows << QStringList{r.value(code).trimmed(), r.value(description).trimmed()};
        // The lookup key is the code reduced by SoNumerosX, and the value is the trimmed
        // description. With duplicate keys, the later row replaces the earlier one.
        c.m_byCode.insert(SoNumerosX(r.value(code)), c.m_rows.last().at(1));
    }
    // The sort compares codes as strings, which matches numeric order only when the codes have
    // equal length, as in the default table. The hash does not depend on this order.
    std::sort(c.m_rows.begin(), c.m_rows.end(),
              [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    return c;
}

// The folder and the default file are created only when the file is absent. An existing file that
// cannot be read is left in place and reported as an error.
std::optional<CourtCodes> CourtCodes::readOrCreate(const QString& path, QString* errorText) {
    if (!QFile::exists(path)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            if (errorText)
                *errorText = QStringLiteral("A pasta %1 não pôde ser criada.").arg(folder);
            return std::nullopt;
        }
        if (!writeDataPacket(path, defaultTable(), errorText))
            return std::nullopt;
    }
    CourtCodes c = read(path);
    if (!c.present()) {
        if (errorText)
            *errorText = QStringLiteral("O arquivo %1 não pôde ser lido.").arg(path);
        return std::nullopt;
    }
    return c;
}

std::optional<QString> CourtCodes::describe(const QString& code) const {
    // The lookup key is normalised the same way as in read(), so punctuation in the typed code
    // does not matter.
    const auto it = m_byCode.constFind(SoNumerosX(code));
    if (it == m_byCode.cend())
        return std::nullopt;
    return *it;
}

QString CourtCodes::panelText(const QString& code) const {
    const QString key = SoNumerosX(code);
    const auto it = m_byCode.constFind(key);
    // An empty key gives empty text even if the table has an entry for it.
    if (key.isEmpty() || it == m_byCode.cend())
        return {};
    // For example, code "100060000" gives 17 spaces, then "100060000  ISS".
    return QString(17, QLatin1Char(' ')) + key + QStringLiteral("  ") + *it;
}

// ------------------------------------------------------------------ sheets

bool ExtraSheet::changed() const {
    // Both sides are compared right-trimmed, so trailing blanks the driver adds never count as an
    // edit.
    return expTce != text(asRead.value(kExpTce)) || balcoTce != text(asRead.value(kBalcoTce));
}

// The cursor is bound to the database but stays inactive until open(), so canFetchMore() is false
// before then.
ExtraSheets::ExtraSheets(const QSqlDatabase& db, ExtraSide side)
    : m_db(db), m_side(side), m_cursor(db) {}

QString ExtraSheets::nameColumn() const {
    return m_side == ExtraSide::Revenue ? QStringLiteral("NOMRE") : QStringLiteral("NOME");
}

QString ExtraSheets::codeColumn() const {
    return m_side == ExtraSide::Revenue ? QStringLiteral("CODRE") : QStringLiteral("CODLO");
}

void ExtraSheets::open() {
    // Reopening discards every loaded row together with any unsaved edit.
    m_rows.clear();
    // FICHA after BALCO keeps one order from one opening to the next.
    const Sql sql =
        m_side == ExtraSide::Revenue
            ? Sql(QStringLiteral("SELECT R.EXP_TCE, R.BALCO_TCE, R.FICHA, T.NOMRE, R.CODRE, "
                                 "R.BALCO, R.EMPRESA FROM RECDIS R INNER JOIN RECTAB T ON "
                                 "T.CODRE = R.CODRE WHERE R.EXTRA = 'S' ORDER BY R.BALCO, R.FICHA"))
            : Sql(QStringLiteral(
                  "SELECT D.EXP_TCE, D.BALCO_TCE, D.FICHA, U.NOME, D.CODLO, "
                  "D.BALCO, D.EMPRESA FROM DESDIS D INNER JOIN TABUNIDADE U ON "
                  "U.CODLO = D.CODLO WHERE D.EXTRA = 'S' ORDER BY D.BALCO, D.FICHA"));
    m_cursor = runStatement(m_db, sql);
    // Reads only the first batch; the rest arrives through fetchMore() or fetchAll().
    fetchMore();
}

// Stops after n rows or at the end of the result. At the end, finish() makes the cursor inactive,
// which ends canFetchMore().
int ExtraSheets::fetchMore(int n) {
    int added = 0;
    while (added < n && m_cursor.isActive()) {
        if (!fetchNext(m_cursor)) {
            m_cursor.finish();
            break;
        }
        const QSqlRecord rec = m_cursor.record();
        ExtraSheet s;
        for (int i = 0; i < rec.count(); ++i)
            s.asRead.insert(rec.fieldName(i).toUpper(), m_cursor.value(i));
        s.expTce = text(s.asRead.value(kExpTce));
        s.balcoTce = text(s.asRead.value(kBalcoTce));
        const QVariant empresa = s.asRead.value(QStringLiteral("EMPRESA"));
        // For example, BALCO "3101" with EMPRESA 5 gives "310105" and with EMPRESA 123 gives
        // "3101123"; a NULL EMPRESA leaves BALCO alone.
        s.balcoEmp =
            text(s.asRead.value(QStringLiteral("BALCO"))) +
            (empresa.isNull()
                 ? QString()
                 : QString::number(empresa.toLongLong()).rightJustified(2, QLatin1Char('0')));
        m_rows << s;
        ++added;
    }
    return added;
}

void ExtraSheets::fetchAll() {
    while (canFetchMore())
        fetchMore();
}

void ExtraSheets::setMarked(int i, bool marked) {
    // The index must be below rowCount(); only rows already fetched can be marked.
    m_rows[i].expTce = marked ? QStringLiteral("S") : QStringLiteral("N");
}

void ExtraSheets::setBalcoTce(int i, const QString& code) {
    m_rows[i].balcoTce = code;
}

void ExtraSheets::markAll(bool marked) {
    // All rows are read first, so rows not yet fetched are marked too.
    fetchAll();
    for (int i = 0; i < rowCount(); ++i)
        setMarked(i, marked);
}

std::optional<ExtraSheets::Duplication> ExtraSheets::duplicationFrom(int row) const {
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    const ExtraSheet& s = m_rows.at(row);
    if (s.balcoTce.trimmed().isEmpty())
        return std::nullopt; // nothing to spread
    // The prefix is the first six characters of balcoEmp, or all of it if it is shorter.
    return Duplication{s.balcoTce, s.balcoEmp.left(6)};
}

QString ExtraSheets::duplicationQuestion(const Duplication& d) {
    return QStringLiteral("Deseja Duplicar o Relacionamento do Codigo \"%1\" para todos as Contas "
                          "com o Campo BALCO començando com \"%2%\" ?")
        .arg(d.code, d.prefix);
}

int ExtraSheets::duplicate(const Duplication& d) {
    // All rows are read first. Only rows whose code is blank are filled, so existing codes,
    // including the source row's, are never overwritten or counted.
    fetchAll();
    int filled = 0;
    for (ExtraSheet& s : m_rows)
        if (s.balcoTce.trimmed().isEmpty() && s.balcoEmp.left(6) == d.prefix) {
            s.balcoTce = d.code;
            ++filled;
        }
    return filled;
}

int ExtraSheets::pendingCount() const {
    return static_cast<int>(std::count_if(m_rows.cbegin(), m_rows.cend(),
                                          [](const ExtraSheet& s) { return s.changed(); }));
}

std::optional<ErrorTranslation> ExtraSheets::save() {
    // Each changed row is loaded into the model with its as-read values, then edited and posted,
    // so the model sees the original values and the new ones. model.save() then stores them
    // together.
    RegisterModel model(m_db, sheetsTable(m_side));
    for (const ExtraSheet& s : m_rows) {
        if (!s.changed())
            continue;
        model.take({{kFicha, s.asRead.value(kFicha)},
                    {kExpTce, s.asRead.value(kExpTce)},
                    {kBalcoTce, s.asRead.value(kBalcoTce)}});
        model.edit();
        model.setValue(kExpTce, s.expTce);
        model.setValue(kBalcoTce, s.balcoTce);
        model.post();
    }
    // With no changed rows nothing is stored, and the result is the same as a successful save.
    if (model.pendingCount() == 0)
        return std::nullopt;
    if (auto refusal = model.save())
        return refusal;
    // Stored: what is shown now is what the database holds.
    for (ExtraSheet& s : m_rows) {
        if (!s.changed())
            continue;
        // Blank text is stored as NULL.
        if (s.balcoTce.trimmed().isEmpty())
            s.balcoTce.clear();
        // Setting asRead to the stored values, with NULL for empty text, makes changed() false for
        // these rows and pendingCount() zero.
        s.asRead.insert(kExpTce, s.expTce.isEmpty() ? QVariant() : QVariant(s.expTce));
        s.asRead.insert(kBalcoTce, s.balcoTce.isEmpty() ? QVariant() : QVariant(s.balcoTce));
    }
    return std::nullopt;
}

} // namespace kavra
