/*
 * Checks revenueLevels and mostDetailedLevel against a table of revenue codes. A level is a copy
 * of the whole code in which every digit after that level's last digit is set to zero, while dots,
 * letters and blanks stay in place. A level is left empty when the digits it adds are all zero,
 * and the first digit alone makes no level. mostDetailedLevel gives the deepest level that is
 * present, or nothing. Both sides are flattened by shown into one text so that QCOMPARE prints any
 * difference readably.
 */
#include "export/files/RevenueBalance.h"

#include <QTest>

using namespace kavra;

Q_DECLARE_METATYPE(RevenueLevels)

namespace {
// "-" stands for a level the code has no detail at.
RevenueLevels expectLevels(std::initializer_list<const char*> n) {
    // Slot 0 holds level 2 and slot 4 holds level 6; a "-" leaves its slot unset.
    RevenueLevels out;
    size_t i = 0;
    for (const char* text : n) {
        if (QLatin1String(text) != QLatin1String("-"))
            out[i] = QString::fromUtf8(text);
        ++i;
    }
    return out;
}

// Levels are joined with " | ", and an empty level prints as NULL.
QString shown(const RevenueLevels& l) {
    QStringList parts;
    for (const auto& n : l)
        parts << n.value_or(QStringLiteral("NULL"));
    return parts.join(QLatin1String(" | "));
}
} // namespace

// The revenue code cut to its levels 2 to 6, as the host's level procedure does.
class TestRevenueLevels : public QObject {
    Q_OBJECT
private slots:
    void levels_data();
    void levels();
};

void TestRevenueLevels::levels_data() {
    QTest::addColumn<QString>("codre");
    QTest::addColumn<RevenueLevels>("expected");
    QTest::addColumn<QString>("mostDetailed"); // "NULL" when no level has a nonzero digit

    QTest::newRow("dotted, sub-alinea zero")
        << "1.1.1.2.02.00"
        << expectLevels({"1.1.0.0.00.00", "1.1.1.0.00.00", "1.1.1.2.00.00", "1.1.1.2.02.00", "-"})
        << "1.1.1.2.02.00";
    QTest::newRow("thirteen digits, every level")
        << "1721010203456"
        << expectLevels({"1700000000000", "1720000000000", "1721000000000", "1721010000000",
                         "1721010203456"})
        << "1721010203456";
    // Level 3 adds only a zero and stays empty, while level 4 still holds its 3. The code has no
    // digits for levels 5 and 6.
    QTest::newRow("a zero level between two present ones")
        << "1.2.0.3" << expectLevels({"1.2.0.0", "-", "1.2.0.3", "-", "-"}) << "1.2.0.3";
    QTest::newRow("only the sub-alinea")
        << "0.0.0.0.00.01" << expectLevels({"-", "-", "-", "-", "0.0.0.0.00.01"})
        << "0.0.0.0.00.01";
    QTest::newRow("alinea's second digit alone")
        << "9.0.0.0.05" << expectLevels({"-", "-", "-", "9.0.0.0.05", "-"}) << "9.0.0.0.05";
    // Level 2 adds only the second digit, a zero, so a code with only its first digit nonzero has
    // no level at all.
    QTest::newRow("first digit alone has no level")
        << "1.0.0.0.00.00" << expectLevels({"-", "-", "-", "-", "-"}) << "NULL";
    QTest::newRow("zero") << "0" << expectLevels({"-", "-", "-", "-", "-"}) << "NULL";
    QTest::newRow("empty") << "" << expectLevels({"-", "-", "-", "-", "-"}) << "NULL";
    QTest::newRow("no digit") << "ABC" << expectLevels({"-", "-", "-", "-", "-"}) << "NULL";
    QTest::newRow("short") << "17" << expectLevels({"17", "-", "-", "-", "-"}) << "17";
    QTest::newRow("letters and blanks kept at every level")
        << "1.1.1.2.0A2 "
        << expectLevels({"1.1.0.0.0A0 ", "1.1.1.0.0A0 ", "1.1.1.2.0A0 ", "1.1.1.2.0A2 ", "-"})
        << "1.1.1.2.0A2 ";
    // Digits 5 and 6 are zeros, so level 5 is empty, and the trailing 9 falls in level 6.
    QTest::newRow("digits past six all in level 6")
        << "11110000009"
        << expectLevels({"11000000000", "11100000000", "11110000000", "-", "11110000009"})
        << "11110000009";
}

void TestRevenueLevels::levels() {
    QFETCH(QString, codre);
    QFETCH(RevenueLevels, expected);
    QFETCH(QString, mostDetailed);
    // The printed forms are compared so that empty and present levels show up side by side on
    // failure.
    QCOMPARE(shown(revenueLevels(codre)), shown(expected));
    QCOMPARE(mostDetailedLevel(codre).value_or(QStringLiteral("NULL")), mostDetailed);
}

QTEST_APPLESS_MAIN(TestRevenueLevels)
#include "tst_revenue_levels.moc"
