/*
 * Table-driven checks of the helpers that turn values into record fields. Each *_data slot fills
 * rows of input and expected output, and its paired slot fetches one row at a time and compares a
 * single call against it. The rows fix how text is cleaned, quoted and cut, how numbers are padded
 * and rounded, how dates and years are printed with "0" for no date, how the check digit is
 * summed, and how a Record joins its fields into one line. formataValorIgnoresTheLocale holds a
 * ScopedLocale only for its own slot, so the other slots run under the runner's locale.
 */
#include "ScopedState.h"
#include "data/Month.h"

#include "export/Record.h"
#include "export/RecordHelpers.h"

#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>

using namespace kavra;

class TestRecordHelpers : public QObject {
    Q_OBJECT
private slots:
    void campoTexto_data();
    void campoTexto();
    void zerosEsquerda_data();
    void zerosEsquerda();
    void formataValor_data();
    void formataValor();
    void formataValorIgnoresTheLocale();
    void arredondaValor_data();
    void arredondaValor();
    void soNumeros_data();
    void soNumeros();
    void soNumerosX_data();
    void soNumerosX();
    void formataDataEAno_data();
    void formataDataEAno();
    void ultimoDiaMes_data();
    void ultimoDiaMes();
    void digitoVerificador_data();
    void digitoVerificador();
    void textCleaning_data();
    void textCleaning();
    void recordFieldsNeverSplitARecord();
};

void TestRecordHelpers::campoTexto_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // CampoTexto upper-cases, maps accented letters to plain ones, drops punctuation, cuts to the
    // width and wraps the result in double quotes. Here the hyphen is dropped but both spaces
    // around it stay, giving "ACAI  LTDA" with two spaces.
    QTest::newRow("hyphen between spaces, accents, final dot") << "Açaí - Ltda." << 40 << "\"ACAI  LTDA\"";
    QTest::newRow("apostrophe and slash become spaces") << "O'Neil/Filho" << 40 << "\"O NEIL FILHO\"";
    QTest::newRow("cut to the width") << "PREFEITURA MUNICIPAL" << 10 << "\"PREFEITURA\"";
    QTest::newRow("only dropped characters") << ".,;:ºª" << 10 << "\"\"";
    QTest::newRow("empty") << "" << 5 << "\"\"";
    QTest::newRow("null") << QString() << 5 << "\"\"";
    // Trimming happens while the dot still leads, so nothing is trimmed; the dot is then dropped
    // and the space behind it survives.
    QTest::newRow("trim before filter keeps the space") << ". ABC" << 10 << "\" ABC\"";
    QTest::newRow("kept symbols") << "A_B(C)$@%&" << 20 << "\"A_B(C)$@%&\"";
    // "a.b.c.d" filters to "ABCD" and is then cut to "ABC"; cutting first would have given "AB"
    // from "a.b".
    QTest::newRow("width counts after filtering") << "a.b.c.d" << 3 << "\"ABC\"";
    QTest::newRow("line feed and tab dropped, cr to space") << "A\nB\tC\rD" << 10 << "\"ABC D\"";
    QTest::newRow("double quote becomes a space") << "X\"Y" << 10 << "\"X Y\"";
    QTest::newRow("every accent group") << "áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ" << 100
                                        << "\"AAAAAAAAAAAAEEEEEEEEIIIIIIIIOOOOOOOOOOUUUUUUUUCCNNYYY\"";
    // Letters with no plain form are dropped, not replaced, so only the digit is left.
    QTest::newRow("unknown letters dropped") << "ŒßØ1" << 10 << "\"1\"";
    // ZerosEsquerda keeps the dot of "1.5"; the quoted field drops it.
    QTest::newRow("dot of a padded number") << "1.5" << 3 << "\"15\"";
}

void TestRecordHelpers::campoTexto() {
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(CampoTexto(value, width), expected);
}

void TestRecordHelpers::zerosEsquerda_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // ZerosEsquerda pads on the left with zeros up to the width.
    QTest::newRow("7") << 2 << "7" << "07";
    QTest::newRow("empty") << 2 << "" << "00";
    QTest::newRow("null width 3") << 3 << QString() << "000";
    // A value longer than the width keeps its leftmost characters: "12", not "23".
    QTest::newRow("cut") << 2 << "123" << "12";
    // The dot survives and "1.5" already fills the width of 3, so no zero is added.
    QTest::newRow("dot kept") << 3 << "1.5" << "1.5";
    // " a-1 " is trimmed, the hyphen dropped and the letter upper-cased to "A1" before padding to
    // 4.
    QTest::newRow("cleaned first") << 4 << " a-1 " << "00A1";
}

void TestRecordHelpers::zerosEsquerda() {
    QFETCH(int, width);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(ZerosEsquerda(width, value), expected);
}

void TestRecordHelpers::formataValor_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // The decimal point is always '.', and no thousands separator is written.
    QTest::newRow("1234.5") << 2 << 1234.5 << "1234.50";
    QTest::newRow("-0.456") << 2 << -0.456 << "-0.46";
    QTest::newRow("zero") << 2 << 0.0 << "0.00";
    QTest::newRow("one million, no grouping") << 2 << 1000000.0 << "1000000.00";
    // 0.125 is exact in binary, so this is a true half and it rounds away from zero.
    QTest::newRow("half away from zero") << 2 << 0.125 << "0.13";
    QTest::newRow("negative half away from zero") << 2 << -0.125 << "-0.13";
    QTest::newRow("half at zero decimals") << 0 << 2.5 << "3";
    // As a double, 1.005 is slightly below 1.005, so read to 18 significant digits it lies below
    // the half and rounds down; the same holds for 2.675.
    QTest::newRow("18 digits: 1.005 is below the half") << 2 << 1.005 << "1.00";
    QTest::newRow("18 digits: 2.675 is below the half") << 2 << 2.675 << "2.67";
    // Rounding can carry into a new integer digit, so the output grows by one character.
    QTest::newRow("carry into a new digit") << 2 << 999.995 << "1000.00";
    // A value that rounds to zero is printed without a minus sign.
    QTest::newRow("tiny negative rounds to plain zero") << 2 << -0.001 << "0.00";
    QTest::newRow("one decimal") << 1 << 2.5 << "2.5";
    QTest::newRow("large") << 2 << 123456789012.34 << "123456789012.34";
    // Past 18 digits the value is still written out in full, with no exponent.
    QTest::newRow("beyond 18 digits") << 2 << 1e20 << "100000000000000000000.00";
    QTest::newRow("small") << 4 << 0.00005 << "0.0001";
    // No decimal form: empty, and the record that holds it is never written.
    QTest::newRow("infinity") << 2 << std::numeric_limits<double>::infinity() << "";
    QTest::newRow("minus infinity") << 2 << -std::numeric_limits<double>::infinity() << "";
    QTest::newRow("NaN") << 2 << std::numeric_limits<double>::quiet_NaN() << "";
}

void TestRecordHelpers::formataValor() {
    QFETCH(int, decimals);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormataValor(decimals, value), expected);
}

void TestRecordHelpers::formataValorIgnoresTheLocale() {
    // Brazilian Portuguese writes a decimal comma and groups thousands with dots; the expected
    // text has neither.
    const test::ScopedLocale brazil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(FormataValor(2, 1234567.891), QStringLiteral("1234567.89"));
}

void TestRecordHelpers::arredondaValor_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    // ArredondaValor returns a double and rounds half away from zero, so -2.5 at zero decimals
    // gives -3.0.
    QTest::newRow("half up") << 0.125 << 2 << 0.13;
    QTest::newRow("negative half away from zero") << -2.5 << 0 << -3.0;
}

void TestRecordHelpers::arredondaValor() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(ArredondaValor(value, decimals), expected);
}

void TestRecordHelpers::soNumeros_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // SoNumeros keeps digits only, so an x or X is dropped as well.
    QTest::newRow("punctuated CPF") << "123.456.789-09" << "12345678909";
    QTest::newRow("x is not a digit here") << "12.3x-4X/" << "1234";
    QTest::newRow("null") << QString() << QString();
}

void TestRecordHelpers::soNumeros() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(SoNumeros(value), expected);
}

void TestRecordHelpers::soNumerosX_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // SoNumerosX also keeps x and X, in either case, but drops every other letter.
    QTest::newRow("x in both cases kept") << "12.3x-4X/" << "123x4X";
    QTest::newRow("other letters dropped") << "1a2B3y" << "123";
}

void TestRecordHelpers::soNumerosX() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(SoNumerosX(value), expected);
}

void TestRecordHelpers::formataDataEAno_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("data"); // FormataData
    QTest::addColumn<QString>("ano");  // FormataAno
    // FormataData writes yyyyMMdd and FormataAno writes the last two digits of the year.
    QTest::newRow("a date") << QDate(2011, 3, 15) << "20110315" << "11";
    // With no date, both helpers write "0" instead of an empty text.
    QTest::newRow("null") << QDate() << "0" << "0";
    // 1899-12-30 is treated exactly like a null date, while the day after it is printed normally.
    QTest::newRow("the host's zero date") << QDate(1899, 12, 30) << "0" << "0";
    QTest::newRow("the day after the zero date") << QDate(1899, 12, 31) << "18991231" << "99";
    QTest::newRow("leap day") << QDate(2012, 2, 29) << "20120229" << "12";
}

// Both overloads; the time of day never moves the date.
void TestRecordHelpers::formataDataEAno() {
    QFETCH(QDate, date);
    QFETCH(QString, data);
    QFETCH(QString, ano);
    // A null date gives a null stamp, so both overloads are also tested on the no-date case.
    const QDateTime stamp = date.isValid() ? QDateTime(date, QTime(23, 59, 59)) : QDateTime();
    QCOMPARE(FormataData(date), data);
    QCOMPARE(FormataData(stamp), data);
    QCOMPARE(FormataAno(date), ano);
    QCOMPARE(FormataAno(stamp), ano);
}

void TestRecordHelpers::ultimoDiaMes_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("expected");
    QTest::newRow("February of a leap year") << 2 << 2012 << 29;
    QTest::newRow("February") << 2 << 2011 << 28;
    QTest::newRow("December") << 12 << 2011 << 31;
    // Month 0 is taken as December of the year before, so the answer is 31.
    QTest::newRow("month 0 is the December before") << 0 << 2011 << 31;
    QTest::newRow("April") << 4 << 2011 << 30;
}

void TestRecordHelpers::ultimoDiaMes() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, expected);
    QCOMPARE(UltimoDiaMes(month, year), expected);
}

// Sum of digit x weight (L+1 down to 2 for L digits), times 10, mod 11, mod 10.
void TestRecordHelpers::digitoVerificador_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // 1x4 + 2x3 + 3x2 = 16; 160 mod 11 = 6.
    QTest::newRow("123") << "123" << "6";
    // Weights are counted from the right end, so 1, 2 and 3 keep the weights 4, 3 and 2, and the
    // zeros add nothing.
    QTest::newRow("leading zeros weigh nothing") << "000123" << "6";
    // 3x4 + 3x3 + 3x2 = 27; 270 mod 11 = 6.
    QTest::newRow("333, six by another sum") << "333" << "6";
    // 1x10 + 2x9 + ... + 9x2 = 210; 2100 mod 11 = 10, which becomes 0.
    QTest::newRow("remainder 10 becomes 0") << "123456789" << "0";
    // Dots are ignored and only the digits are weighed, giving the same 0 as the bare digits.
    QTest::newRow("remainder 10, punctuated") << "123.456.789" << "0";
    // 162 and 204: the two check digits of the CPF 111.444.777-35.
    QTest::newRow("nine digits") << "111.444.777" << "3";
    // 2040 mod 11 = 5.
    QTest::newRow("ten digits") << "111.444.777-3" << "5";
    // With no digits the sum is 0, and 0 mod 11 gives "0".
    QTest::newRow("empty") << QString() << "0";
    QTest::newRow("no digit at all") << "abc" << "0";
}

void TestRecordHelpers::digitoVerificador() {
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(DigitoVerificador(value), expected);
}

// One input through the three cleaning steps a text field is made of.
void TestRecordHelpers::textCleaning_data() {
    // The rows show that FiltraCaracteres, applied to raw text, drops lowercase and accented
    // letters because it does not upper-case first. LimpaTexto trims, strips accents and
    // upper-cases, yet keeps dots and ordinal signs that CampoTexto drops later.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("removeAcentos");
    QTest::addColumn<QString>("filtraCaracteres");
    QTest::addColumn<QString>("limpaTexto");
    QTest::newRow("hyphen, accent, tab around")
        << "  São-Paulo\t" << "  Sao-Paulo\t" << "  S-P" << "SAOPAULO";
    QTest::newRow("ordinal signs are no accents") << "Ação ºª" << "Acao ºª" << "A " << "ACAO ºª";
    QTest::newRow("slashes and dots")
        << "ab-CD.1/\\" << "ab-CD.1/\\" << "-CD1/\\" << "ABCD.1";
    // The quote and the carriage return become spaces; the outer apostrophes leave no trace after
    // trimming, giving "A B C".
    QTest::newRow("quotes and carriage return")
        << "'a\"b\rc'" << "'a\"b\rc'" << "" << "A B C";
}

void TestRecordHelpers::textCleaning() {
    QFETCH(QString, value);
    QFETCH(QString, removeAcentos);
    QFETCH(QString, filtraCaracteres);
    QFETCH(QString, limpaTexto);
    QCOMPARE(RemoveAcentos(value), removeAcentos);
    QCOMPARE(FiltraCaracteres(value), filtraCaracteres);
    QCOMPARE(LimpaTexto(value), limpaTexto);
}

void TestRecordHelpers::recordFieldsNeverSplitARecord() {
    // Database values written bare or as typed: a comma, a quote, a line break,
    // a TAB or a NUL would add a field or a line.
    const QString hostile = QStringLiteral("1SP-12,3\"4\n5\t6\r") + QChar(0) + QStringLiteral("/O-7");
    // plain writes the value bare and raw quotes it and cuts it to 11 characters; both lose the
    // comma, quote, line feed, TAB, CR and NUL. The hyphen and slash stay, so the quoted field is
    // "1SP-123456/", and amount(1) writes 1.00.
    const Record r = Record().plain(hostile).raw(hostile, 11).amount(1);
    QCOMPARE(r.line(), QStringLiteral("1SP-123456/O-7,\"1SP-123456/\",1.00"));
    QVERIFY(r.invalidFields().isEmpty());
    // invalidFields lists the 1-based positions of amounts that have no decimal form: NaN is field
    // 2 and infinity is field 4.
    QCOMPARE(Record().text(QStringLiteral("A"), 1).amount(std::nan("")).amount(2).amount(
                      std::numeric_limits<double>::infinity()).invalidFields(),
             (QList<int>{2, 4}));
    // ArredondaValor returns infinity unchanged instead of turning it into a number.
    QCOMPARE(ArredondaValor(std::numeric_limits<double>::infinity(), 2),
             std::numeric_limits<double>::infinity());
}

QTEST_GUILESS_MAIN(TestRecordHelpers)
#include "tst_record_helpers.moc"
