#include "GeneratorFixture.h"
#include "TestFiles.h"

#include "data/Connection.h"
#include "export/files/FileGroups.h"
#include "registers/PayrollTypes.h"

#include <QTest>

using namespace kavra;
using kavra::test::GeneratorFixture;

namespace {
// Entity 1 of organ 01 (municipality 35), one payroll ficha and one commitment
// of type AN with a liquidation and a payment in March.
const char* const kBase[] = {
    "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG) VALUES ('01', 35)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG, CPF_ORDENA) VALUES (1, 'PREFEITURA', '01',"
    " '111.444.777-35')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC)"
    " VALUES (2, 1, 'N', '04', '122', '0002', '2001', '0007', '3.1.90.11.00')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'SERVIDORES', '12.345.678/0001-90')",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, CATEC, TPEM, PRODU, VADEM, SATUA,"
    " KAVRA_TIPOFOLHA) VALUES (21, 8, '01.03.2011', 2, 1, '3.1.90.11.00', 'ES', 'X', 500, 0, 'AN')",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (21, 1, '31.03.2011', 400)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (21, 1, '31.03.2011', 400)",
};
} // namespace

// A payroll type configured or removed through the register shows in the next
// export's commitment, liquidation and payroll payment files.
class TestPayrollExport : public QObject {
    Q_OBJECT
private slots:
    void configurationReachesTheFiles();
};

void TestPayrollExport::configurationReachesTheFiles() {
    GeneratorFixture f;
    QVERIFY(f.ready());
    QVERIFY(f.load(kBase));
    const QSqlDatabase db = Connection::database();
    auto march = [&f] {
        DOCUMENTOS_DESPESA(f.prepare(f.inputs(3)));
        return QStringList{QString::fromLatin1(f.file("03/NE201103.DCD")),
                           QString::fromLatin1(f.file("03/LQ201103.DCD")),
                           QString::fromLatin1(f.file("03/PF201103.DCD"))};
    };

    // Not configured: the supplier is the creditor, no payroll block, no PF.
    QStringList files = march();
    QVERIFY2(files[0].contains(R"("12345678000190","SERVIDORES")"), qPrintable(files[0]));
    QVERIFY2(files[1].endsWith("400.00,0,\"\",0,0.00\r\n"), qPrintable(files[1]));
    QCOMPARE(files[2], QString());

    // A type other than the commitment's: payroll by category in NE only.
    QCOMPARE(addPayrollType(db, "3.1.90.11.00", "AD"), std::nullopt);
    files = march();
    QVERIFY2(files[0].contains(R"("66666666666","SERVIDORES")"), qPrintable(files[0]));
    QVERIFY(files[1].endsWith("400.00,0,\"\",0,0.00\r\n"));
    QCOMPARE(files[2], QString());

    // The commitment's own type: the liquidation's payroll block and the PF line.
    QCOMPARE(addPayrollType(db, "3.1.90.11.00", "AN"), std::nullopt);
    files = march();
    QVERIFY2(files[1].endsWith("400.00,201103,\"AN\",20110331,400.00\r\n"), qPrintable(files[1]));
    QCOMPARE(files[2], QString(R"("613","035",201100,"01","01",20110301,"8","001","21",201103,)"
                               R"("AN",20110331,201103,400.00)"
                               "\r\n"));

    // Both removed: back to the first run's files.
    QCOMPARE(removePayrollType(db, "3.1.90.11.00", "AN"), std::nullopt);
    QCOMPARE(removePayrollType(db, "3.1.90.11.00", "AD"), std::nullopt);
    files = march();
    QVERIFY(files[0].contains(R"("12345678000190","SERVIDORES")"));
    QCOMPARE(files[2], QString());
}

QTEST_GUILESS_MAIN(TestPayrollExport)
#include "tst_payroll_export.moc"
