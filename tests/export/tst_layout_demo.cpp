#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "export/ExportRun.h"
#include "export/check/LayoutCheck.h"

#include <QDir>
#include <QSet>
#include <QTest>

using namespace kavra;

namespace {
const QString kTipoLeiaute = QStringLiteral("LEIAUTE DO ARQUIVO");

struct DemoRun {
    const char* name;
    int month;
    int tipoEntidade;
    bool inicial;
};
const DemoRun kDemoRuns[] = {
    {"January", 1, 0, true},     {"March", 3, 0, false},         {"December", 12, 0, false},
    {"Institutos", 3, 2, false}, {"opening budget", 3, 0, true},
};

QList<ErrorLogEntry> layoutEntries(const ExportRun& run) {
    QList<ErrorLogEntry> out;
    for (const ErrorLogEntry& e : run.errorLog().entries())
        if (e.tipo == kTipoLeiaute)
            out << e;
    return out;
}

// The log names a file with its folder.
QString logged(const QString& text) {
    return QDir::toNativeSeparators(text);
}

const StatusLine* lineOf(const test::RunRecorder& ui, const QString& name) {
    for (const StatusLine& l : ui.finished)
        if (l.name == name)
            return &l;
    return nullptr;
}
} // namespace

// The layout check inside the run, on the demo database: the generators' files
// follow the layouts, and a file that does not is marked and logged.
class TestLayoutDemo : public QObject {
    Q_OBJECT
private slots:
    void demoRunsFollowTheLayouts();
    void unitWithoutCourtCodeMarksItsFiles();
    void manyFaultsAreLoggedUpToTheCap();
    void sameNameInBothFoldersIsLoggedForEach();
};

// Every record type of the layout table occurs in the demo's runs, and no
// written file breaks its layouts: the table matches what the generators write.
void TestLayoutDemo::demoRunsFollowTheLayouts() {
    QSet<QByteArray> typesSeen;
    for (const DemoRun& d : kDemoRuns) {
        test::GeneratorFixture fx(true);
        QVERIFY(fx.ready());
        ExportInputs in = fx.inputs(d.month);
        in.tipoEntidade = d.tipoEntidade;
        in.inicial = d.inicial;
        ExportRun run(fx.recorder, Connection::database());
        const RunResult result = run.run(in, QStringLiteral("2011"));
        QVERIFY2(result == RunResult::Success || result == RunResult::WithErrors, d.name);
        for (const ErrorLogEntry& e : layoutEntries(run))
            QFAIL(qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(d.name), e.id, e.erro)));

        // The same files read again by the check on its own, counting what it saw.
        int files = 0;
        for (const QString& folder :
             {QStringLiteral("%1").arg(d.month, 2, 10, QLatin1Char('0')), QStringLiteral("00")}) {
            const QDir dir(fx.root() + folder);
            for (const QString& name : dir.entryList(QDir::Files)) {
                if (LayoutCheck().catalogueOf(name).isEmpty())
                    continue;
                ++files;
                const qint64 faults = LayoutCheck().checkFile(
                    dir.filePath(name), in.municipio, run.referenceStamp(),
                    [&](const LayoutFault& f) {
                        qWarning("%s:%lld: campo %d: %s", qPrintable(f.file), f.line, f.field,
                                 qPrintable(f.text));
                    });
                QCOMPARE(faults, 0);
                for (const QByteArray& record : test::records(fx.file(folder + '/' + name)))
                    typesSeen << test::field(record, 1).mid(1, 3);
            }
        }
        QVERIFY2(files > 0, d.name);
    }
    QStringList missing;
    for (const LayoutRow& row : builtInLayoutRows())
        if (!typesSeen.contains(row.type))
            missing << QLatin1String(row.type);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
}

// A budget unit not yet numbered for the court leaves the managing-unit field
// of its registry records empty: the check catches it in GE, UG and OD.
void TestLayoutDemo::unitWithoutCourtCodeMarksItsFiles() {
    test::GeneratorFixture fx(true);
    QVERIFY(fx.ready());
    QVERIFY(fx.exec(QStringLiteral("UPDATE TABUNIDADE SET CODAUDESP = NULL")));
    ExportRun run(fx.recorder, Connection::database());
    QCOMPARE(run.run(fx.inputs(3), QStringLiteral("2011")), RunResult::WithErrors);

    for (const QString& name : {QStringLiteral("GE201103.BAS"), QStringLiteral("UG201103.BAS"),
                                QStringLiteral("OD201103.BAS")}) {
        const StatusLine* line = lineOf(fx.recorder, name);
        QVERIFY2(line, qPrintable(name));
        QCOMPARE(line->status, FileStatus::DadosIncorretos);
    }
    QCOMPARE(lineOf(fx.recorder, QStringLiteral("CB201103.BAS"))->status, FileStatus::ComSucesso);

    const QList<ErrorLogEntry> entries = layoutEntries(run);
    const auto ug = std::find_if(entries.cbegin(), entries.cend(), [](const ErrorLogEntry& e) {
        return e.id == logged(QStringLiteral("ARQUIVO: 03/UG201103.BAS LINHA: 1 CAMPO: 4"));
    });
    QVERIFY(ug != entries.cend());
    QVERIFY2(ug->erro.contains(QStringLiteral("inválido")), qPrintable(ug->erro));
    QVERIFY(ug->solucao.contains(QStringLiteral("suporte")));
    QCOMPARE(ug->seq, 990);
    // The files themselves are left as written.
    QCOMPARE(test::field(test::records(fx.file(QStringLiteral("03/UG201103.BAS"))).first(), 4),
             QByteArray());
}

// A layout that every line of a file breaks: the first faults are logged one
// by one and one more entry tells how many there were.
void TestLayoutDemo::manyFaultsAreLoggedUpToTheCap() {
    QList<LayoutRow> rows = builtInLayoutRows();
    for (LayoutRow& row : rows)
        if (QByteArray(row.type) == "302")
            row.fields = "Q1 Q1 Z2 Z2 Z2 Z3 Z4 Q1 Z3 Z4 D8 R Q1"
                         " A A A A A A A A A A A A A A A A A A A A A A A";
    const Layouts layouts = Layouts::fromRows(rows);
    test::GeneratorFixture fx(true);
    QVERIFY(fx.ready());
    ExportRun run(fx.recorder, Connection::database());
    run.setLayouts(&layouts);
    QCOMPARE(run.run(fx.inputs(3), QStringLiteral("2011")), RunResult::WithErrors);

    const QList<QByteArray> lines = test::records(fx.file(QStringLiteral("03/BD201103.BAL")));
    QVERIFY(lines.size() * 2 > 20); // municipality and budget reference on every line
    QCOMPARE(lineOf(fx.recorder, QStringLiteral("BD201103.BAL"))->status,
             FileStatus::DadosIncorretos);
    QCOMPARE(lineOf(fx.recorder, QStringLiteral("BR201103.BAL"))->status, FileStatus::ComSucesso);
    const QList<ErrorLogEntry> entries = layoutEntries(run);
    QCOMPARE(entries.size(), 21);
    QCOMPARE(entries[0].id, logged(QStringLiteral("ARQUIVO: 03/BD201103.BAL LINHA: 1 CAMPO: 2")));
    QCOMPARE(entries[1].id, logged(QStringLiteral("ARQUIVO: 03/BD201103.BAL LINHA: 1 CAMPO: 3")));
    QCOMPARE(entries[19].id, logged(QStringLiteral("ARQUIVO: 03/BD201103.BAL LINHA: 10 CAMPO: 3")));
    QCOMPARE(entries[20].id, logged(QStringLiteral("ARQUIVO: 03/BD201103.BAL")));
    QVERIFY2(entries[20].erro.contains(QString::number(lines.size() * 2)),
             qPrintable(entries[20].erro));
}

// The opening budget writes OR201103.BAS into "00" and the month into "03":
// one entry for the same place in each.
void TestLayoutDemo::sameNameInBothFoldersIsLoggedForEach() {
    QList<LayoutRow> rows = builtInLayoutRows();
    for (LayoutRow& row : rows)
        if (QByteArray(row.type) == "103")
            row.fields = "M B Z2 Z2 Q8 Q14 Q255 Q8 Q11 Q11 Q50"; // organ names are longer
    const Layouts layouts = Layouts::fromRows(rows);
    test::GeneratorFixture fx(true);
    QVERIFY(fx.ready());
    ExportRun run(fx.recorder, Connection::database());
    run.setLayouts(&layouts);
    ExportInputs in = fx.inputs(3);
    in.inicial = true;
    QCOMPARE(run.run(in, QStringLiteral("2011")), RunResult::WithErrors);

    QStringList ids;
    for (const ErrorLogEntry& e : layoutEntries(run))
        if (e.id.endsWith(QLatin1String("LINHA: 1 CAMPO: 6")))
            ids << e.id;
    QCOMPARE(ids,
             (QStringList{logged(QStringLiteral("ARQUIVO: 00/OR201103.BAS LINHA: 1 CAMPO: 6")),
                          logged(QStringLiteral("ARQUIVO: 03/OR201103.BAS LINHA: 1 CAMPO: 6"))}));
    int marked = 0;
    for (const StatusLine& l : fx.recorder.finished)
        if (l.name == QLatin1String("OR201103.BAS") && l.status == FileStatus::DadosIncorretos)
            ++marked;
    QCOMPARE(marked, 2);
}

QTEST_GUILESS_MAIN(TestLayoutDemo)
#include "tst_layout_demo.moc"
