#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "export/ExportRun.h"
#include "export/FichaEntities.h"
#include "export/check/CrossCheck.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace kavra;

namespace {
const QString kTipoConferencia = QStringLiteral("CONFERÊNCIA ENTRE ARQUIVOS");

QList<ErrorLogEntry> crossEntries(const ExportRun& run) {
    QList<ErrorLogEntry> out;
    for (const ErrorLogEntry& e : run.errorLog().entries())
        if (e.tipo == kTipoConferencia)
            out << e;
    return out;
}

CrossCheckResult checkFolder(const QString& folder, const QString& stamp) {
    return crossCheck(folder, stamp,
                      [&](const QString& name) { return QFile::exists(folder + '/' + name); });
}
} // namespace

// The files of the demo's runs checked against each other, inside the run
// and on a month folder afterwards.
class TestCrossCheckDemo : public QObject {
    Q_OBJECT
private slots:
    void demoMonthsAgree_data();
    void demoMonthsAgree();
    void handEditedCopyShowsItsDifference();
    void fichaOutsideTheCategoriesIsLoggedPerUnit();
};

void TestCrossCheckDemo::demoMonthsAgree_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("moved"); // whether the month has documents
    QTest::newRow("January") << 1 << true;
    QTest::newRow("March") << 3 << true;
    // No document at all: the empty files against a balance of zeros.
    QTest::newRow("December") << 12 << false;
}

void TestCrossCheckDemo::demoMonthsAgree() {
    QFETCH(int, month);
    QFETCH(bool, moved);
    test::GeneratorFixture fx(true);
    QVERIFY(fx.ready());
    ExportRun run(fx.recorder, Connection::database());
    const RunResult result = run.run(fx.inputs(month), QStringLiteral("2011"));
    QVERIFY(result == RunResult::Success || result == RunResult::WithErrors);
    for (const ErrorLogEntry& e : crossEntries(run))
        QFAIL(qPrintable(e.id + QStringLiteral(": ") + e.erro));

    // The same folder read again, with the files the run reported: every
    // pair is there, with amounts that agree.
    const QStringList reported = fx.recorder.finishedNames();
    const CrossCheckResult again =
        crossCheck(run.monthFolderPath(), run.referenceStamp(),
                   [&](const QString& name) { return reported.contains(name); });
    QVERIFY(again.unreadable.isEmpty());
    QCOMPARE(again.pairs.size(), crossPairs().size());
    int units = 0, nonZero = 0;
    for (const PairTotals& pair : again.pairs)
        for (const UnitTotals& unit : pair.units) {
            QCOMPARE(unit.document, unit.balance);
            ++units;
            nonZero += unit.document != 0;
        }
    QVERIFY(units > 0);
    QCOMPARE(nonZero > 0, moved);
}

// One commitment's amount raised by hand in a copy of March's folder: the
// commitments of its unit no longer match the balance, and nothing else moves.
void TestCrossCheckDemo::handEditedCopyShowsItsDifference() {
    test::GeneratorFixture fx(true);
    QVERIFY(fx.ready());
    ExportRun run(fx.recorder, Connection::database());
    run.run(fx.inputs(3), QStringLiteral("2011"));
    QTemporaryDir copy;
    const QDir month(run.monthFolderPath());
    for (const QString& name : month.entryList(QDir::Files))
        QVERIFY(QFile::copy(month.filePath(name), copy.filePath(name)));

    const QString ne = copy.filePath("NE201103.DCD");
    QList<QByteArray> lines = test::records(test::readAll(ne));
    QVERIFY(!lines.isEmpty());
    QList<QByteArray> fields = lines[0].split(',');
    const QByteArray unit = fields[4].mid(1, 2);
    fields[18] = QByteArray::number(fields[18].toDouble() + 1, 'f', 2);
    lines[0] = fields.join(',');
    QVERIFY(test::writeBytes(ne, lines.join("\r\n") + "\r\n"));

    const QList<CrossDifference> differences =
        explainDifferences(checkFolder(copy.path(), "201103"), {}, {});
    QCOMPARE(differences.size(), 1);
    QCOMPARE(differences[0].documentFile, QStringLiteral("NE201103.DCD"));
    QCOMPARE(differences[0].totals.unit, QString::fromLatin1(unit));
    QCOMPARE(differences[0].totals.difference(), 100);
}

// A ficha whose classification is not in the category table: the balance
// leaves it out, the documents carry its movements. The run logs one entry
// per pair that differs, for the ficha's unit, explained by the balance's own
// entry for the ficha; the balance is marked for that entry, not for the pairs.
void TestCrossCheckDemo::fichaOutsideTheCategoriesIsLoggedPerUnit() {
    test::GeneratorFixture fx(true);
    QVERIFY(fx.ready());
    QSqlQuery q(Connection::database());
    QVERIFY(q.exec("SELECT FIRST 1 B.FICHA, B.EMPRESA FROM DESPES A"
                   " INNER JOIN DESDIS B ON B.FICHA = A.FICHA WHERE B.EXTRA = 'N'"
                   " AND A.VADEM > 0 AND A.DATAE BETWEEN '01.03.2011' AND '31.03.2011'"
                   " ORDER BY B.FICHA"));
    QVERIFY(q.next());
    const QString ficha = q.value(0).toString();
    const QString entity = q.value(1).toString();
    q.finish();
    QVERIFY(fx.exec(
        QStringLiteral("UPDATE DESDIS SET CATEC = '9.9.99.99' WHERE FICHA = %1").arg(ficha)));

    // The run tells a ficha's unit by its entity.
    QCOMPARE(entitiesOfFichas(Connection::database(), {ficha, "X", "999999"}),
             (QHash<QString, QString>{{ficha, entity}}));

    ExportRun run(fx.recorder, Connection::database());
    QCOMPARE(run.run(fx.inputs(3), QStringLiteral("2011")), RunResult::WithErrors);
    const QList<ErrorLogEntry> entries = crossEntries(run);
    QVERIFY(!entries.isEmpty());
    const QString unit = QStringLiteral("UNIDADE: %1").arg(entity.toInt(), 2, 10, QLatin1Char('0'));
    QStringList ids;
    for (const ErrorLogEntry& e : entries) {
        ids << e.id;
        QVERIFY2(e.id.endsWith(unit), qPrintable(e.id));
        QCOMPARE(e.seq, 991);
        QVERIFY2(e.solucao.startsWith(QStringLiteral("A diferença vem dos erros abaixo")),
                 qPrintable(e.solucao));
        QVERIFY2(e.solucao.contains(QStringLiteral("BALANCETE | FICHA: %1").arg(ficha)),
                 qPrintable(e.solucao));
    }
    QVERIFY2(ids.first().startsWith(QStringLiteral("NE201103.DCD x BD201103.BAL ÓRGÃO: ")),
             qPrintable(ids.first()));
    // The same differences from the folder afterwards, as --check-folder sees them.
    const QList<CrossDifference> again =
        explainDifferences(checkFolder(run.monthFolderPath(), "201103"), {}, {});
    QCOMPARE(again.size(), entries.size());
    // The balance is marked for the ficha; the pairs remove no file.
    for (const StatusLine& l : fx.recorder.finished)
        if (l.name == QLatin1String("BD201103.BAL"))
            QCOMPARE(l.status, FileStatus::DadosIncorretos);
    QVERIFY(fx.exists("03/BD201103.BAL"));
    QVERIFY(fx.recorder.texts().contains(
        QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")));
}

QTEST_GUILESS_MAIN(TestCrossCheckDemo)
#include "tst_cross_check_demo.moc"
