/*
 * Unit checks for the building blocks each export file passes through. TextFile writes to a
 * temporary path and publishes under the final name only on commit. monthFolder and
 * ExportRun::prepare derive folders, reference dates and the name stamp, and DescricaoArquivo maps
 * a file name to its catalogue description. StatusList counts lines, formats sizes and keeps
 * per-file status lines, ErrorLog dedupes and cuts its entries and saves them as an XML data
 * packet, and writeDataPacket and readDataPacket round-trip such packets and refuse damaged ones.
 * Tests that touch files work in their own QTemporaryDir.
 */
#include "RunRecorder.h"
#include "ScopedState.h"
#include "TestFiles.h"
#include "data/Month.h"

#include "data/DataPacket.h"
#include "export/ErrorLog.h"
#include "export/ExportError.h"
#include "export/ExportRun.h"
#include "export/FileCatalogue.h"
#include "export/StatusList.h"
#include "export/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace kavra;
using test::readAll;
using test::writeBytes;

// The pieces every export file goes through: bytes on disk, names, catalogue,
// status reports and the error log.
class TestExportFiles : public QObject {
    Q_OBJECT
private slots:
    void writerBytes();
    void writerReportsAFileItCannotCreate();
    void namesAndFolders_data();
    void namesAndFolders();
    void referenceDates_data();
    void referenceDates();
    void referenceDatesNeedAMonth();
    void catalogue();
    void lineCount_data();
    void lineCount();
    void sizeText();
    void statusReports();
    void errorLogKeepsOneEntryPerTipoAndId();
    void errorLogFileRoundTrip();
    void brokenDataPacketIsRefused_data();
    void brokenDataPacketIsRefused();
};

// The old file is gone as soon as create runs, and writes go to the temporary path until commit.
// The expected bytes match Windows-1252 with CRLF line ends: Ç is 0xC7, € is 0x80 and é is 0xE9,
// while 中 and the emoji, which that encoding lacks, each become one '?'. lines() counts every
// written line, the empty one included.
void TestExportFiles::writerBytes() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("XX201103.TXT"));
    QVERIFY(writeBytes(path, "old content that must go"));
    const QString temporary = TextFile::temporaryPath(path);
    {
        TextFile file(path);
        file.create();
        file.writeLine(u"\"ACAI\",Ç€");
        file.writeLine(u"中😀é");
        file.writeLine(u"");
        // Until commit nothing is under the final name.
        QVERIFY(!QFile::exists(path));
        QVERIFY(QFile::exists(temporary));
        file.commit();
        QCOMPARE(file.lines(), 3);
    }
    QCOMPARE(readAll(path), QByteArray("\"ACAI\",\xc7\x80\r\n??\xe9\r\n\r\n"));
    QVERIFY(!QFile::exists(temporary));

    // A file abandoned before commit (an error, an empty result) leaves nothing,
    // neither its old version nor a temporary one left by a stopped run.
    QVERIFY(writeBytes(temporary, "left by a killed run"));
    {
        TextFile file(path);
        file.create();
        file.writeLine(u"half");
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(temporary));
}

void TestExportFiles::writerReportsAFileItCannotCreate() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RC201103.CTR"));
    // A non-empty folder takes the file's name, so create cannot open it as a file and must throw
    // an ExportError naming the file instead of returning.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside"))); // a folder where the file should be
    TextFile file(path);
    try {
        file.create();
        QFAIL("no error raised");
    } catch (const ExportError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("RC201103.CTR")), qPrintable(e.text()));
    }
}

// Each row gives a root, a month folder and the expected path. A '/' is added only when the root
// does not already end with a separator, each result ends with '/', and a backslash root is kept
// as given.
void TestExportFiles::namesAndFolders_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with separator") << "/dados/export/" << "03" << "/dados/export/03/";
    QTest::newRow("without separator") << "/dados/export" << "03" << "/dados/export/03/";
    QTest::newRow("windows separator kept") << "C:\\EXPORT\\" << "00" << "C:\\EXPORT\\00/";
}

void TestExportFiles::namesAndFolders() {
    QFETCH(QString, root);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(monthFolder(root, folder), expected);
}

// The first and last day of the month are derived from month and year, with February 2012 ending
// on the 29th. The stamp is the year followed by the two-digit month, so 2011 and 3 give "201103".
void TestExportFiles::referenceDates_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("March") << 3 << "2011" << QDate(2011, 3, 1) << QDate(2011, 3, 31) << "201103";
    QTest::newRow("February of a leap year")
        << 2 << "2012" << QDate(2012, 2, 1) << QDate(2012, 2, 29) << "201202";
    QTest::newRow("December") << 12 << "2011" << QDate(2011, 12, 1) << QDate(2011, 12, 31)
                              << "201112";
}

void TestExportFiles::referenceDates() {
    QFETCH(int, month);
    QFETCH(QString, year);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, stamp);
    test::RunRecorder ui;
    // The reference dates come from prepare without touching the database, so a default
    // QSqlDatabase is passed.
    ExportRun run(ui, QSqlDatabase());
    ExportInputs in;
    in.month = month;
    QVERIFY(run.prepare(in, year));
    QCOMPARE(run.firstDay(), first);
    QCOMPARE(run.lastDay(), last);
    QCOMPARE(run.referenceStamp(), stamp);
}

void TestExportFiles::referenceDatesNeedAMonth() {
    test::RunRecorder ui;
    ExportRun run(ui, QSqlDatabase());
    ExportInputs noMonth;
    // An ExportInputs whose month is never set makes prepare return false.
    QVERIFY(!run.prepare(noMonth, QStringLiteral("2011")));
}

// The lookup ignores any folder in the path and letter case, so "br201103.bal" finds the BR
// description. An unknown name gets a fixed fallback description rather than an empty string.
void TestExportFiles::catalogue() {
    QCOMPARE(DescricaoArquivo(QStringLiteral("/x/00/OR201101.BAS")), QStringLiteral("ÓRGÃOS"));
    QCOMPARE(DescricaoArquivo(QStringLiteral("br201103.bal")),
             QStringLiteral("BALANCETES DE RECEITAS ORÇAMENTÁRIAS"));
    QCOMPARE(DescricaoArquivo(QStringLiteral("RC201103.CTR")),
             QStringLiteral("RESPONSÁVEIS PELA GERAÇÃO E ENVIO DE CONTAS MENSAIS"));
    QCOMPARE(DescricaoArquivo(QStringLiteral("XX201101.TXT")),
             QStringLiteral("DESCRIÇÃO NÃO LOCALIZADA"));
}

// ContaLinhas counts CRLF endings plus one for trailing text with no ending, so "a\r\nb" gives 2
// and an empty file gives 0. A missing file gives -1, which tells it apart from an empty one.
void TestExportFiles::lineCount_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("lines");
    QTest::newRow("empty") << true << QByteArray("") << qint64(0);
    QTest::newRow("one line") << true << QByteArray("a\r\n") << qint64(1);
    QTest::newRow("two lines") << true << QByteArray("a\r\nb\r\n") << qint64(2);
    QTest::newRow("last line without end") << true << QByteArray("a\r\nb") << qint64(2);
    QTest::newRow("one empty line") << true << QByteArray("\r\n") << qint64(1);
    QTest::newRow("missing file") << false << QByteArray() << qint64(-1);
}

void TestExportFiles::lineCount() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    if (exists)
        QVERIFY(writeBytes(path, bytes));
    QCOMPARE(StatusList::ContaLinhas(path), lines);
}

// sizeText divides the byte count by 1024 and shows up to two decimals with the locale's separator
// and " Kb": 1536 bytes give 1,5 or 1.5, and 2097162 bytes give 2048.0098, shown as 2048,01. A
// missing file yields "1 Kb" rather than an error.
void TestExportFiles::sizeText() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    QVERIFY(writeBytes(path, QByteArray(1536, 'x')));
    QCOMPARE(StatusList::sizeText(path, QLocale(QLocale::Portuguese, QLocale::Brazil)),
             QStringLiteral("1,5 Kb"));
    QCOMPARE(StatusList::sizeText(path, QLocale::c()), QStringLiteral("1.5 Kb"));
    QVERIFY(writeBytes(path, QByteArray(2048 * 1024 + 10, 'x')));
    QCOMPARE(StatusList::sizeText(path, QLocale(QLocale::Portuguese, QLocale::Brazil)),
             QStringLiteral("2048,01 Kb"));
    QCOMPARE(StatusList::sizeText(dir.filePath(QStringLiteral("none")), QLocale::c()),
             QStringLiteral("1 Kb"));
}

// Each file is reported SendoPreenchido, written, then reported with its final status. A later
// call for the same file updates its line, so eight calls leave four lines, each filled with name,
// catalogue description, line count, today's date, native path and size.
void TestExportFiles::statusReports() {
    QTemporaryDir dir;
    StatusList list;
    const QString full = dir.filePath(QStringLiteral("BR201103.BAL"));
    const QString empty = dir.filePath(QStringLiteral("BD201103.BAL"));
    const QString none = dir.filePath(QStringLiteral("RX201103.BAL"));

    list.ESCREVE_ESTATUS(full, FileStatus::SendoPreenchido);
    QVERIFY(writeBytes(full, "a\r\nb\r\n"));
    list.ESCREVE_ESTATUS(full, FileStatus::DadosIncorretos);
    list.ESCREVE_ESTATUS(empty, FileStatus::SendoPreenchido);
    QVERIFY(writeBytes(empty, ""));
    list.ESCREVE_ESTATUS(empty, FileStatus::ComSucesso);
    list.ESCREVE_ESTATUS(none, FileStatus::SendoPreenchido);
    QVERIFY(writeBytes(none, ""));
    list.ESCREVE_ESTATUS(none, FileStatus::NenhumaInformacao);
    list.ESCREVE_ESTATUS(dir.filePath(QStringLiteral("AP201103.CPF")), FileStatus::NaoGerado);

    const auto& l = list.lines();
    QCOMPARE(l.size(), 4);
    QCOMPARE(l[0].name, QStringLiteral("BR201103.BAL"));
    QCOMPARE(l[0].description, QStringLiteral("BALANCETES DE RECEITAS ORÇAMENTÁRIAS"));
    QCOMPARE(l[0].status, FileStatus::DadosIncorretos);
    QCOMPARE(l[0].lines, QStringLiteral("2"));
    QCOMPARE(l[0].date, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(l[0].path, QDir::toNativeSeparators(full));
    QVERIFY(l[0].size.endsWith(QStringLiteral(" Kb")));
    // Finished without a line: shown as "Nenhuma Informação", the file stays.
    QCOMPARE(l[1].status, FileStatus::NenhumaInformacao);
    QVERIFY(l[1].lines.isEmpty() && l[1].path.isEmpty());
    QVERIFY(QFile::exists(empty));
    // Status 3 removes the file.
    QCOMPARE(l[2].status, FileStatus::NenhumaInformacao);
    QVERIFY(!QFile::exists(none));
    // NaoGerado for a file never reported before still adds a line with its catalogue description.
    QCOMPARE(l[3].status, FileStatus::NaoGerado);
    QCOMPARE(l[3].description, QStringLiteral("AGENTES PÚBLICOS MUNICIPAIS"));
    QCOMPARE(list.currentLine(), 3);
    // The same lines are exposed as a table model: column Descricao gives the description, and
    // header column 5 gives the saved-path title.
    QCOMPARE(list.data(list.index(0, StatusList::Descricao)).toString(), l[0].description);
    QCOMPARE(list.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Arquivo Salvo em..."));
}

// Entries are keyed by tipo and id compared without case, and a repeat returns false and keeps the
// first erro; an empty id still dedupes by tipo. runErrorFlag is false on a new log and true after
// entries were added. Long texts are cut, with tipo and id going from 70 to 60 characters and erro
// from 300 to 256, while a 1000-character solucao is kept whole. The status "E" comes from the
// log, not the caller.
void TestExportFiles::errorLogKeepsOneEntryPerTipoAndId() {
    ErrorLog log;
    QVERIFY(!log.runErrorFlag());
    QVERIFY(log.ESCREVE_ERRO(28, QStringLiteral("EMPENHO"), QStringLiteral("EMPENHO: 1 ENT: 1"),
                             QStringLiteral("primeiro"), QStringLiteral("s")));
    QVERIFY(!log.ESCREVE_ERRO(28, QStringLiteral("empenho"), QStringLiteral("Empenho: 1 ent: 1"),
                              QStringLiteral("segundo"), QStringLiteral("s")));
    QVERIFY(log.ESCREVE_ERRO(28, QStringLiteral("EMPENHO"), QStringLiteral("EMPENHO: 2 ENT: 1"),
                             QStringLiteral("outro"), QStringLiteral("s")));
    QVERIFY(log.ESCREVE_ERRO(200, QStringLiteral("OÇAMENTO"), QString(), QStringLiteral("a"), {}));
    QVERIFY(!log.ESCREVE_ERRO(200, QStringLiteral("OÇAMENTO"), QString(), QStringLiteral("b"), {}));
    QVERIFY(log.ESCREVE_ERRO(1, QString(70, QLatin1Char('T')), QString(70, QLatin1Char('I')),
                             QString(300, QLatin1Char('E')), QString(1000, QLatin1Char('S'))));
    QVERIFY(log.runErrorFlag());
    const auto& e = log.entries();
    QCOMPARE(e.size(), 4);
    QCOMPARE(e[0].erro, QStringLiteral("primeiro"));
    QCOMPARE(e[0].status, QStringLiteral("E"));
    QCOMPARE(e[3].tipo.size(), 60);
    QCOMPARE(e[3].id.size(), 60);
    QCOMPARE(e[3].erro.size(), 256);
    QCOMPARE(e[3].solucao.size(), 1000);
}

// reset writes an empty LOG_ERROS.XML in the program folder, which ScopedProgramFolder points at
// the temporary directory. save writes a Version 2.0 DATAPACKET whose METADATA lists six FIELD
// elements with their widths, then PARAMS, then one ROW per entry in ROWDATA. The markup
// characters and the newline in erro and solucao must come back unchanged through load, and seq
// must read back as 28. A second reset empties the saved file and clears runErrorFlag.
void TestExportFiles::errorLogFileRoundTrip() {
    QTemporaryDir dir;
    const test::ScopedProgramFolder folder(dir.path());
    ErrorLog log;
    QVERIFY(log.reset());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("LOG_ERROS.XML"))));
    log.ESCREVE_ERRO(28, QStringLiteral("EMPENHO"), QStringLiteral("EMPENHO: 7 ENT: 1"),
                     QStringLiteral("Fornecedor sem CPF/CNPJ <\"&'>"),
                     QStringLiteral("Acesse o módulo Compras\nmenu Fornecedores"));
    QVERIFY(log.save());

    const QByteArray xml = readAll(ErrorLog::filePath());
    QXmlStreamReader reader(xml);
    QStringList elements;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement)
            elements << reader.name().toString();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(elements.join(QLatin1Char(' ')),
             QStringLiteral("DATAPACKET METADATA FIELDS FIELD FIELD FIELD FIELD FIELD FIELD PARAMS "
                            "ROWDATA ROW"));
    QVERIFY(xml.contains("Version=\"2.0\""));
    QVERIFY(xml.contains("attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"60\""));

    ErrorLog again;
    QVERIFY(again.load(ErrorLog::filePath()));
    QCOMPARE(again.entries().size(), 1);
    const ErrorLogEntry& e = again.entries().first();
    QCOMPARE(e.seq, 28);
    QCOMPARE(e.erro, QStringLiteral("Fornecedor sem CPF/CNPJ <\"&'>"));
    QCOMPARE(e.solucao, QStringLiteral("Acesse o módulo Compras\nmenu Fornecedores"));

    QVERIFY(log.reset());
    QVERIFY(again.load(ErrorLog::filePath()));
    QVERIFY(again.entries().isEmpty());
    QVERIFY(!log.runErrorFlag());
}

// A data packet cut short (a full disk or a copy stopped) or not one at all is
// refused with a reason, never read as the rows before the break.
void TestExportFiles::brokenDataPacketIsRefused_data() {
    QTest::addColumn<QByteArray>("cutBefore"); // a good file cut before this text; empty: `text`
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("cut in a row") << QByteArray("=\"EMPENHO\"") << QByteArray();
    QTest::newRow("cut before the end") << QByteArray("</ROWDATA>") << QByteArray();
    QTest::newRow("not XML") << QByteArray() << QByteArray("SEQ;TIPO\n1;EMPENHO\n");
    QTest::newRow("other XML") << QByteArray() << QByteArray("<?xml version=\"1.0\"?><TABELA/>");
}

// A good three-row packet is written and read whole first, so any refusal below comes from the
// damage alone. The file is then cut just before the last occurrence of cutBefore, where at > 0
// proves the marker was found with something before it, or it is replaced by text. readDataPacket
// must then return no value and set a non-empty error, and the "empty" row writes an empty file.
void TestExportFiles::brokenDataPacketIsRefused() {
    QFETCH(QByteArray, cutBefore);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TABELA.XML"));
    DataPacket packet;
    // The first three values of each field are its name, type and width, matching the TIPO
    // WIDTH="60" checked in the round-trip test.
    packet.fields = {{QStringLiteral("SEQ"), QStringLiteral("i4"), 0, {}},
                     {QStringLiteral("TIPO"), QStringLiteral("string"), 60, {}}};
    for (int i = 0; i < 3; ++i)
        packet.rows.append({QString::number(i), QStringLiteral("EMPENHO")});
    QVERIFY(writeDataPacket(path, packet));
    QCOMPARE(readDataPacket(path)->rows.size(), 3); // the whole file reads
    QByteArray broken = text;
    if (!cutBefore.isEmpty()) {
        const QByteArray whole = readAll(path);
        const qsizetype at = whole.lastIndexOf(cutBefore);
        QVERIFY(at > 0);
        broken = whole.left(at);
    }
    QVERIFY(writeBytes(path, broken));
    QString error;
    QVERIFY(!readDataPacket(path, &error).has_value());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestExportFiles)
#include "tst_export_files.moc"
