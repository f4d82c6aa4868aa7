/*
 * Checks an export file byte by byte against the court's record layouts. checkFile streams lines
 * from readRecordLines into a FileCheck, which keeps the line number and fault count and hands
 * each fault to the caller's report. For each line, FileCheck::line checks the line end and any
 * control or undefined bytes, reads the quoted three-digit type, finds its layout and checks the
 * field count. It then passes each field to FileCheck::field with the layout's rule. The catalogue
 * expected for the file comes from its name, and the municipality and reference month come from
 * the run.
 */
#include "export/check/LayoutCheck.h"

#include "export/RecordHelpers.h"
#include "export/check/RecordText.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

namespace kavra {

namespace {

// A pointer and length into the current line's bytes; nothing is copied, so a Span is only valid
// while the view given to FileCheck::line is.
struct Span {
    const char* p = nullptr;
    qsizetype n = 0;
    Span() = default;
    Span(const char* data, qsizetype size) : p(data), n(size) {}
    Span(QByteArrayView v) : p(v.data()), n(v.size()) {}
    QByteArrayView view() const { return {p, n}; }
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An empty span counts as all digits, so callers that need at least one digit check the length
// themselves, as validInteger does.
bool allDigits(Span s) {
    for (qsizetype i = 0; i < s.n; ++i)
        if (!isDigit(s.p[i]))
            return false;
    return true;
}

// What FiltraCaracteres keeps.
bool kept(char c) {
    // Only upper-case ASCII letters pass, so a lower-case or accented character in a filtered text
    // field is a fault.
    if (isDigit(c) || (c >= 'A' && c <= 'Z'))
        return true;
    switch (c) {
    case ' ':
    case '/':
    case '\\':
    case '-':
    case '_':
    case ')':
    case '(':
    case '$':
    case '@':
    case '%':
    case '&':
        return true;
    default:
        return false;
    }
}

// Bytes with no character in Windows-1252.
bool undefinedByte(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Keeps fault texts short: at most 24 bytes of the field, read as Latin-1, with "..." after a
// longer one.
QString shown(Span s) {
    const qsizetype max = 24;
    QString t = QString::fromLatin1(s.p, std::min(s.n, max));
    return s.n > max ? t + QStringLiteral("...") : t;
}

// "0" stands for no date. Otherwise eight digits are split as yyyymmdd: "20110331" gives 2011, 3,
// 31, which QDate accepts, while "20110231" fails. Year 0 is refused explicitly.
bool validDate(Span s) {
    if (s.view() == "0")
        return true;
    if (s.n != 8 || !allDigits(s))
        return false;
    const int v = QByteArray(s.p, 8).toInt();
    const int y = v / 10000, m = v / 100 % 100, d = v % 100;
    return y > 0 && QDate(y, m, d).isValid();
}

bool validInteger(Span s) {
    // One leading minus is allowed; "-" alone leaves no digits and fails.
    const Span digits = s.n > 0 && s.p[0] == '-' ? Span{s.p + 1, s.n - 1} : s;
    return digits.n > 0 && allDigits(digits);
}

// "00" means no year and month; otherwise six digits whose last two are a month from 01 to 12,
// with the year itself not checked.
bool validYearMonth(Span s) {
    if (s.view() == "00")
        return true;
    if (s.n != 6 || !allDigits(s))
        return false;
    const int month = (s.p[4] - '0') * 10 + (s.p[5] - '0');
    return month >= 1 && month <= 12;
}

// One file's reading: the line being checked and the faults so far.
class FileCheck {
public:
    // m_municipio is CampoTexto's width-3 result without its first and last characters, and it is
    // compared with a municipality field's text inside its quotes. A stamp of 201103 gives a
    // budget reference of 201100 and a competence of 201101.
    FileCheck(const Layouts& layouts, const QString& name, const QString& catalogue,
              const QString& municipio, const QString& stamp,
              const std::function<void(const LayoutFault&)>& report)
        : m_layouts(layouts), m_name(name), m_catalogue(catalogue),
          m_municipio(CampoTexto(municipio, 3).mid(1).chopped(1).toLatin1()),
          m_stamp(stamp.toLatin1()), m_budget(m_stamp.left(4) + "00"),
          m_yearFirst(m_stamp.left(4) + "01"), m_report(report) {}

    void line(QByteArrayView text, bool endsWithLf);
    void fault(int field, const QString& text) {
        ++m_count;
        m_report({m_name, m_line, field, text});
    }
    // The overlong line still advances the line count, so later faults keep their right line
    // numbers.
    void tooLong() {
        ++m_line;
        fault(0,
              QStringLiteral("linha com mais de %1 bytes, não é um registro").arg(kMaxRecordLine));
    }
    qint64 count() const { return m_count; }

private:
    void field(int number, const FieldRule& rule, Span s);
    bool quoted(int number, Span s, Span& inner);

    const Layouts& m_layouts;
    QString m_name, m_catalogue;
    QByteArray m_municipio, m_stamp, m_budget, m_yearFirst;
    // Held by reference; checkFile keeps both the function and the FileCheck on its own stack for
    // the whole read.
    const std::function<void(const LayoutFault&)>& m_report;
    qint64 m_line = 0, m_count = 0;
};

void FileCheck::line(QByteArrayView text, bool endsWithLf) {
    ++m_line;
    // A CR before the LF is dropped so the last field does not carry it. A bare LF and a last line
    // with no end are each faulted, but the line is still checked.
    if (text.endsWith('\r'))
        text.chop(1);
    else if (endsWithLf)
        fault(0, QStringLiteral("linha terminada só com LF, sem CR"));
    if (!endsWithLf)
        fault(0, QStringLiteral("última linha sem CR LF no fim"));

    const RecordFields fields = splitRecord(text);
    int badField = 0; // the field of the first byte that is not text
    // The scan stops at the first field holding a bad byte. That field is skipped later so it is
    // not faulted twice; faults number fields from 1.
    for (qsizetype f = 0; f < fields.size() && !badField; ++f)
        for (const char c : fields[f]) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F || undefinedByte(b)) {
                badField = int(f) + 1;
                const QString hex =
                    QString::number(b, 16).rightJustified(2, QLatin1Char('0')).toUpper();
                fault(badField,
                      undefinedByte(b)
                          ? QStringLiteral("byte 0x%1 não existe no Windows-1252").arg(hex)
                          : QStringLiteral("caractere de controle 0x%1 no meio da linha").arg(hex));
                break;
            }
        }

    const Span typeField = fields[0];
    Span type;
    // The type must be quoted and exactly three digits. quoted(0, ...) reports nothing itself, and
    // no second fault is added when a bad byte already marked field 1.
    if (badField == 1 || !quoted(0, typeField, type) || type.n != 3 || !allDigits(type)) {
        if (badField != 1)
            fault(1, QStringLiteral("tipo de registro inválido: %1").arg(shown(typeField)));
        return;
    }
    const RecordLayout* layout = m_layouts.find(type.view().toByteArray());
    if (!layout) {
        fault(1, QStringLiteral("tipo de registro %1 desconhecido").arg(shown(type)));
        return;
    }
    // A record from another file's catalogue is faulted but still checked against its own type's
    // layout.
    if (layout->catalogue != m_catalogue)
        fault(1, QStringLiteral("registro %1 não pertence a este arquivo (é do arquivo %2)")
                     .arg(shown(type), layout->catalogue));
    // The type field counts too, hence the +1. For example, 5 fields where 7 are expected faults
    // field 6, the first missing one, and 9 fields faults field 8, the first extra one.
    const qsizetype expected = layout->fields.size() + 1;
    if (fields.size() != expected) {
        // Every field after a missing one would be wrong too: one fault says it.
        fault(int(std::min(fields.size(), expected)) + 1,
              QStringLiteral("registro %1 com %2 campos, o leiaute tem %3")
                  .arg(shown(type))
                  .arg(fields.size())
                  .arg(expected));
        return;
    }
    for (qsizetype i = 1; i < fields.size(); ++i)
        if (int(i) + 1 != badField)
            field(int(i) + 1, layout->fields[i - 1], fields[i]);
}

bool FileCheck::quoted(int number, Span s, Span& inner) {
    // A quoted field needs at least two bytes, starting and ending with a quote; inner then covers
    // the bytes between them. Number 0 checks without reporting.
    if (s.n < 2 || s.p[0] != '"' || s.p[s.n - 1] != '"') {
        if (number)
            fault(number, QStringLiteral("texto sem aspas: %1").arg(shown(s)));
        return false;
    }
    inner = {s.p + 1, s.n - 2};
    for (qsizetype i = 0; i < inner.n; ++i)
        if (inner.p[i] == '"') {
            if (number)
                fault(number, QStringLiteral("aspas dentro do texto"));
            return false;
        }
    return true;
}

void FileCheck::field(int number, const FieldRule& rule, Span s) {
    Span inner;
    // The checks below are chained with &&, so each field gets at most one fault: the first check
    // that fails.
    const auto keptOnly = [&] {
        for (qsizetype i = 0; i < inner.n; ++i)
            if (!kept(inner.p[i])) {
                fault(number, QStringLiteral("caractere '%1' não aceito no texto")
                                  .arg(QString::fromLatin1(inner.p + i, 1)));
                return false;
            }
        return true;
    };
    const auto atMost = [&](int width) {
        if (inner.n <= width)
            return true;
        fault(number,
              QStringLiteral("texto com %1 caracteres, o máximo é %2").arg(inner.n).arg(width));
        return false;
    };
    const auto sameAs = [&](const QByteArray& want, const QString& what) {
        if (s.view() != want)
            fault(number, QStringLiteral("%1 %2 diferente da geração (%3)")
                              .arg(what, shown(s), QString::fromLatin1(want)));
    };

    switch (rule.kind) {
    case FieldRule::Municipio:
        // An empty m_municipio skips the comparison, but quoting, width and characters are still
        // checked.
        if (quoted(number, s, inner) && atMost(3) && keptOnly() && !m_municipio.isEmpty() &&
            inner.view() != m_municipio)
            fault(number, QStringLiteral("município %1 diferente do município da geração (%2)")
                              .arg(shown(inner), QString::fromLatin1(m_municipio)));
        break;
    case FieldRule::Text:
        if (quoted(number, s, inner) && atMost(rule.width))
            keptOnly();
        break;
    case FieldRule::Code:
        if (quoted(number, s, inner) && keptOnly() && inner.n != rule.width)
            fault(number, QStringLiteral("código com %1 caracteres, deve ter exatamente %2")
                              .arg(inner.n)
                              .arg(rule.width));
        break;
    case FieldRule::Digits:
        if (quoted(number, s, inner) && atMost(rule.width) && !allDigits(inner))
            fault(number, QStringLiteral("só dígitos são aceitos: %1").arg(shown(inner)));
        break;
    case FieldRule::Typed:
        // Hand-typed text is only checked for quotes and length; its characters are not filtered.
        if (quoted(number, s, inner))
            atMost(rule.width);
        break;
    case FieldRule::Amount:
        // For amounts, rule.width is the number of decimal places readAmount requires, not a
        // length.
        if (!readAmount(s.view(), rule.width))
            fault(number, QStringLiteral("valor %1 inválido: são %2 casas decimais após o ponto")
                              .arg(shown(s))
                              .arg(rule.width));
        break;
    case FieldRule::Date:
        if (!validDate(s))
            fault(number, QStringLiteral("data %1 inválida (AAAAMMDD ou 0)").arg(shown(s)));
        break;
    case FieldRule::Year:
        if (s.view() != "0" && (s.n != 2 || !allDigits(s)))
            fault(number, QStringLiteral("ano %1 inválido (AA ou 0)").arg(shown(s)));
        break;
    case FieldRule::Integer:
        // A rule that allows empty ("N?") accepts a field with no bytes at all.
        if (s.n == 0 && rule.empty)
            break;
        // With a width the field must be exactly that many digits with no sign; without one, any
        // integer, including a negative one, passes.
        if (rule.width ? s.n != rule.width || !allDigits(s) : !validInteger(s))
            fault(number, rule.width ? QStringLiteral("número %1 inválido, são %2 dígitos")
                                           .arg(shown(s))
                                           .arg(rule.width)
                                     : QStringLiteral("número inteiro %1 inválido").arg(shown(s)));
        break;
    case FieldRule::Literal:
        if (!rule.literals.contains(s.view().toByteArray())) {
            QStringList accepted;
            for (const QByteArray& literal : rule.literals)
                accepted << (literal.isEmpty() ? QStringLiteral("vazio")
                                               : QString::fromLatin1(literal));
            fault(number, QStringLiteral("valor %1 fora dos aceitos (%2)")
                              .arg(shown(s), accepted.join(QStringLiteral(" ou "))));
        }
        break;
    case FieldRule::Budget:
        // Compared with the whole raw field, not with quoted text, so these fields are written
        // without quotes.
        sameAs(m_budget, QStringLiteral("referência orçamentária"));
        break;
    case FieldRule::YearFirst:
        sameAs(m_yearFirst, QStringLiteral("competência"));
        break;
    case FieldRule::Stamp:
        sameAs(m_stamp, QStringLiteral("mês de referência"));
        break;
    case FieldRule::StampOrZero:
        // "0" is accepted in place of the reference month.
        if (s.view() != "0")
            sameAs(m_stamp, QStringLiteral("mês de referência"));
        break;
    case FieldRule::YearMonth:
        if (!validYearMonth(s))
            fault(number, QStringLiteral("ano e mês %1 inválidos (AAAAMM ou 00)").arg(shown(s)));
        break;
    }
}

} // namespace

QString LayoutCheck::catalogueOf(const QString& fileName) const {
    // The name is upper-cased before matching, so "ne201103.dcd" also gives "NEDCD"; a catalogue
    // not in the layouts gives an empty result.
    static const QRegularExpression name(QStringLiteral("^([A-Z]{2})[0-9]{6}\\.([A-Z]{3})$"));
    const auto m = name.match(fileName.toUpper());
    if (!m.hasMatch())
        return {};
    const QString catalogue = m.captured(1) + m.captured(2);
    return m_layouts.hasCatalogue(catalogue) ? catalogue : QString();
}

qint64 LayoutCheck::checkFile(const QString& path, const QString& municipio, const QString& stamp,
                              const std::function<void(const LayoutFault&)>& report) const {
    const QString name = QFileInfo(path).fileName();
    // When the name is not recognised the catalogue is empty, so every record of a known type also
    // gets the other-file fault.
    FileCheck check(m_layouts, name, catalogueOf(name), municipio, stamp, report);
    const auto error = readRecordLines(
        path, [&](QByteArrayView line, bool endsWithLf) { check.line(line, endsWithLf); },
        [&] { check.tooLong(); });
    // A read error becomes one more fault on field 0, numbered with the last line read before it.
    if (error)
        check.fault(0, *error);
    return check.count();
}

} // namespace kavra
