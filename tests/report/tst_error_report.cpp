/*
 * Checks that ErrorReport groups error entries by tipo and then by ID, prints them in that order
 * under a header built from the exercise and entity fields, and writes the report as a PDF.
 */
#include "report/ErrorReport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace kavra;

// The printed error report.
class TestErrorReport : public QObject {
    Q_OBJECT
private slots:
    void reportGroupsByTipoThenId();
};

void TestErrorReport::reportGroupsByTipoThenId() {
    const QList<ErrorLogEntry> entries = {
        {28, "E", "EMPENHO", "EMPENHO: 1 ENT: 1", "sem CPF", "Compras"},
        {28, "E", "EMPENHO", "EMPENHO: 1 ENT: 1", "sem endereço", "Compras"},
        {28, "E", "EMPENHO", "EMPENHO: 2 ENT: 1", "sem CPF", "Compras"},
        {200, "E", "OÇAMENTO", "", "Percentual ausente", "Orçamento"},
    };
    // The four entries give three groups: the two entries with ID "EMPENHO: 1 ENT: 1" share the
    // first group, ID 2 follows, and the OÇAMENTO entry comes last.
    const auto groups = ErrorReport::groups(entries);
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].entries.size(), 2);
    QCOMPARE(groups[2].tipo, QString("OÇAMENTO"));
    ErrorReport report({"2011", "PREFEITURA DE TESTE", "RUA A, 1", "12.345.678/0001-90", {}},
                       entries);
    const QString text = report.document()->toPlainText();
    QVERIFY(text.contains("Exercício: 2011"));
    QVERIFY(text.contains("RELATORIO DE ERROS - EXPORTAÇÃO DAK"));
    const qsizetype first = text.indexOf("ID: EMPENHO: 1 ENT: 1");
    const qsizetype second = text.indexOf("ID: EMPENHO: 2 ENT: 1");
    QVERIFY(first >= 0 && second > first);
    // One "Tipo:" heading per group (3) but one "Erro:" and "Solução:" per entry (4), so both
    // errors of ID 1 sit under a single heading.
    QCOMPARE(text.count("Tipo:"), 3);
    QCOMPARE(text.count("Erro:"), 4);
    QCOMPARE(text.count("Solução:"), 4);
    // The second error of ID 1 must print before the ID 2 heading, which shows that entries stay
    // under their own group.
    QVERIFY(text.indexOf("sem endereço") < second);
    QTemporaryDir dir;
    QVERIFY(report.writePdf(dir.filePath("r.pdf")));
    // More than 1000 bytes only shows that pages were rendered; it does not check their content.
    QVERIFY(QFileInfo(dir.filePath("r.pdf")).size() > 1000);
}

QTEST_MAIN(TestErrorReport)
#include "tst_error_report.moc"
