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
    void smallHelpers();
    void recordFieldsNeverSplitARecord();
};

void TestRecordHelpers::campoTexto_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("hyphen between spaces, accents, final dot") << "Açaí - Ltda." << 40 << "\"ACAI  LTDA\"";
    QTest::newRow("apostrophe and slash become spaces") << "O'Neil/Filho" << 40 << "\"O NEIL FILHO\"";
    QTest::newRow("cut to the width") << "PREFEITURA MUNICIPAL" << 10 << "\"PREFEITURA\"";
    QTest::newRow("only dropped characters") << ".,;:ºª" << 10 << "\"\"";
    QTest::newRow("empty") << "" << 5 << "\"\"";
    QTest::newRow("null") << QString() << 5 << "\"\"";
    QTest::newRow("trim before filter keeps the space") << ". ABC" << 10 << "\" ABC\"";
    QTest::newRow("kept symbols") << "A_B(C)$@%&" << 20 << "\"A_B(C)$@%&\"";
    QTest::newRow("width counts after filtering") << "a.b.c.d" << 3 << "\"ABC\"";
    QTest::newRow("line feed and tab dropped, cr to space") << "A\nB\tC\rD" << 10 << "\"ABC D\"";
    QTest::newRow("double quote becomes a space") << "X\"Y" << 10 << "\"X Y\"";
    QTest::newRow("every accent group") << "áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ" << 100
                                        << "\"AAAAAAAAAAAAEEEEEEEEIIIIIIIIOOOOOOOOOOUUUUUUUUCCNNYYY\"";
    QTest::newRow("unknown letters dropped") << "ŒßØ1" << 10 << "\"1\"";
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
    QTest::newRow("7") << 2 << "7" << "07";
    QTest::newRow("empty") << 2 << "" << "00";
    QTest::newRow("null width 3") << 3 << QString() << "000";
    QTest::newRow("cut") << 2 << "123" << "12";
    QTest::newRow("dot kept") << 3 << "1.5" << "1.5";
    QTest::newRow("cleaned first") << 4 << " a-1 " << "00A1";
}

void TestRecordHelpers::zerosEsquerda() {
    QFETCH(int, width);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(ZerosEsquerda(width, value), expected);
    if (value == QLatin1String("1.5"))
        QCOMPARE(CampoTexto(ZerosEsquerda(width, value), width), QStringLiteral("\"15\""));
}

void TestRecordHelpers::formataValor_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1234.5") << 2 << 1234.5 << "1234.50";
    QTest::newRow("-0.456") << 2 << -0.456 << "-0.46";
    QTest::newRow("zero") << 2 << 0.0 << "0.00";
    QTest::newRow("one million, no grouping") << 2 << 1000000.0 << "1000000.00";
    QTest::newRow("half away from zero") << 2 << 0.125 << "0.13";
    QTest::newRow("negative half away from zero") << 2 << -0.125 << "-0.13";
    QTest::newRow("half at zero decimals") << 0 << 2.5 << "3";
    QTest::newRow("18 digits: 1.005 is below the half") << 2 << 1.005 << "1.00";
    QTest::newRow("18 digits: 2.675 is below the half") << 2 << 2.675 << "2.67";
    QTest::newRow("carry into a new digit") << 2 << 999.995 << "1000.00";
    QTest::newRow("tiny negative rounds to plain zero") << 2 << -0.001 << "0.00";
    QTest::newRow("one decimal") << 1 << 2.5 << "2.5";
    QTest::newRow("large") << 2 << 123456789012.34 << "123456789012.34";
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
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString out = FormataValor(2, 1234567.891);
    QLocale::setDefault(saved);
    QCOMPARE(out, QStringLiteral("1234567.89"));
    QCOMPARE(ArredondaValor(0.125, 2), 0.13);
    QCOMPARE(ArredondaValor(-2.5, 0), -3.0);
}

void TestRecordHelpers::smallHelpers() {
    QCOMPARE(SoNumeros(QStringLiteral("123.456.789-09")), QStringLiteral("12345678909"));
    QCOMPARE(SoNumeros(QString()), QString());
    QCOMPARE(SoNumerosX(QStringLiteral("12.3x-4X/")), QStringLiteral("123x4X"));
    QCOMPARE(FormataData(QDate(2011, 3, 15)), QStringLiteral("20110315"));
    QCOMPARE(FormataData(QDate()), QStringLiteral("0"));
    QCOMPARE(FormataData(QDateTime()), QStringLiteral("0"));
    QCOMPARE(FormataData(QDate(1899, 12, 30)), QStringLiteral("0"));
    QCOMPARE(FormataAno(QDate(2011, 3, 15)), QStringLiteral("11"));
    QCOMPARE(FormataAno(QDate()), QStringLiteral("0"));
    QCOMPARE(UltimoDiaMes(2, 2012), 29);
    QCOMPARE(UltimoDiaMes(2, 2011), 28);
    QCOMPARE(UltimoDiaMes(12, 2011), 31);
    QCOMPARE(UltimoDiaMes(0, 2011), 31);
    QCOMPARE(UltimoDiaMes(4, 2011), 30);
    QCOMPARE(DigitoVerificador(QStringLiteral("000123")), QStringLiteral("6"));
    QCOMPARE(DigitoVerificador(QStringLiteral("123")), QStringLiteral("6"));
    QCOMPARE(DigitoVerificador(QString()), QStringLiteral("0"));
    QCOMPARE(LimpaTexto(QStringLiteral("  São-Paulo\t")), QStringLiteral("SAOPAULO"));
    QCOMPARE(RemoveAcentos(QStringLiteral("Ação ºª")), QStringLiteral("Acao ºª"));
    QCOMPARE(FiltraCaracteres(QStringLiteral("ab-CD.1/\\")), QStringLiteral("-CD1/\\"));
}

void TestRecordHelpers::recordFieldsNeverSplitARecord() {
    // Database values written bare or as typed: a comma, a quote, a line break,
    // a TAB or a NUL would add a field or a line.
    const QString hostile = QStringLiteral("1SP-12,3\"4\n5\t6\r") + QChar(0) + QStringLiteral("/O-7");
    const Record r = Record().plain(hostile).raw(hostile, 11).amount(1);
    QCOMPARE(r.line(), QStringLiteral("1SP-123456/O-7,\"1SP-123456/\",1.00"));
    QVERIFY(r.invalidFields().isEmpty());
    QCOMPARE(Record().text(QStringLiteral("A"), 1).amount(std::nan("")).amount(2).amount(
                      std::numeric_limits<double>::infinity()).invalidFields(),
             (QList<int>{2, 4}));
    QCOMPARE(ArredondaValor(std::numeric_limits<double>::infinity(), 2),
             std::numeric_limits<double>::infinity());
}

QTEST_GUILESS_MAIN(TestRecordHelpers)
#include "tst_record_helpers.moc"
