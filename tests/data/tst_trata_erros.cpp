/*
 * Tests TrataErros, which turns an engine error text into the messages shown to the user and a
 * flag saying whether the program must end. Most cases get real error texts by running a refused
 * statement inside a WriteTransaction and catching DatabaseError. textCases feeds hand-written
 * texts instead. The second argument is a lock reader, used for refusals caused by the database
 * lock. noLock reports no state at all, while lockReaderOn reads CADCLI on the given connection.
 * cleanup lifts the lock after every test, so a lock set by one test cannot refuse statements in
 * the next.
 */
#include "TestDatabase.h"

#include "data/Connection.h"
#include "data/TrataErros.h"
#include "data/VeltSettings.h"
#include "data/WriteTransaction.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace kavra;
using test::exec;

namespace {
// Closing sentence shared by several expected messages.
const QString kCancel = "A Operação será cancelada.";

// The engine's text of a statement refused inside a write transaction.
QString refusal(const QString& sql) {
    // commit is only reached when the statement is accepted, and then the empty return value tells
    // the caller that nothing was refused. On a throw, the transaction ends as the stack unwinds.
    try {
        WriteTransaction t(Connection::database());
        t.exec(sql);
        t.commit();
    } catch (const DatabaseError& e) {
        return e.text();
    }
    return {};
}

// An empty optional is what a reader gives when it cannot read the lock state. The later checks
// show that TrataErros then treats the refusal as something other than the lock.
std::optional<LockState> noLock() {
    return std::nullopt;
}
} // namespace

class TestTrataErros : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { Connection::close(); }
    void cleanup() { QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'N'")); }
    void engineRefusals_data();
    void engineRefusals();
    void lockedDatabaseNamesWhoLockedIt();
    void updateConflictEndsTheProgram();
    void textCases_data();
    void textCases();

private:
    std::unique_ptr<test::ProgramFixture> m_program;
};

void TestTrataErros::initTestCase() {
    m_program = std::make_unique<test::ProgramFixture>();
    QVERIFY(m_program->withConnection(true));
    // An entity that only a manager names.
    QVERIFY(exec("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (900, 'SO GESTOR')"));
    QVERIFY(exec("INSERT INTO KAVRA_GEST (CODIGO, EMPRESA) VALUES (900, 900)"));
}

// Real refusals of the demo database and the one message each gives.
void TestTrataErros::engineRefusals_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<QString>("expectedEnd");
    // Header of the foreign-key message. Each row checks only the start and end of the message,
    // because the engine's text in between varies.
    const QString fk = "Atenção!!! \r\rExistem Registros que dependem do Registro que você está "
                       "tentando alterar ou excluir...\r" +
                       kCancel + "\r\r Erro de chave estrangeira:\n";
    QTest::newRow("foreign key constraint")
        << "DELETE FROM TABEMPRESA WHERE EMPRESA = 900" << fk << "FK_KAVRA_GEST_TABEMPRESA\"";
    QTest::newRow("organ still named by entities")
        << "DELETE FROM ORGAO_PRESTACAO WHERE CODIGO_ORG = 'AA'" << fk + "FK_TABEMPRESA_ORGAO\n"
        << "line: 7, col: 5";
    // The primary-key message ends with the whole engine text in upper case, except for the quoted
    // key value, which keeps its own case.
    QTest::newRow("duplicate key")
        << "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG) VALUES ('AA')"
        << "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\r" + kCancel +
               "\rVIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_ORGAO_PRESTACAO\""
        << "(\"CODIGO_ORG\" = 'AA')";
    // An unknown column gets the TABDEF advice, followed by the engine text in upper case.
    QTest::newRow("unknown column")
        << "UPDATE KAVRA_RESP SET NAO_EXISTE = 1"
        << "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
           "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
           "Anterior\r\rErro Campo Não Encontrado:DYNAMIC SQL ERROR"
        << "NAO_EXISTE\nAT LINE 1, COLUMN 23";
    // An unmatched error gets a generic header and the engine text unchanged. The empty expected
    // end makes endsWith always true.
    QTest::newRow("anything else")
        << "INSERT INTO KAVRA_RESP (CODIGO) VALUES (NULL)"
        << "Ocorreram Problemas...\rvalidation error for column \"KAVRA_RESP\".\"CODIGO\""
        << "";
}

void TestTrataErros::engineRefusals() {
    QFETCH(QString, sql);
    QFETCH(QString, expectedStart);
    QFETCH(QString, expectedEnd);
    const QString error = refusal(sql);
    QVERIFY2(!error.isEmpty(), "the database accepted the statement");
    // Every refusal here gives exactly one message, with caption Erro and the Error icon, and none
    // of them ends the program.
    const ErrorTranslation t = TrataErros(error, noLock);
    QCOMPARE(t.messages.size(), 1);
    QCOMPARE(t.messages[0].caption, "Erro");
    QCOMPARE(t.messages[0].icon, MessageIcon::Error);
    QVERIFY2(t.messages[0].text.startsWith(expectedStart), qPrintable(t.messages[0].text));
    QVERIFY2(t.messages[0].text.endsWith(expectedEnd), qPrintable(t.messages[0].text));
    QVERIFY(!t.endProgram);
}

void TestTrataErros::lockedDatabaseNamesWhoLockedIt() {
    // The lock carries who set it and why. The translated message repeats both and then appends
    // the raw error.
    QVERIFY(
        exec("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'JOSÉ', BLOQMSG = 'Virada do ano'"));
    const QString error = refusal("UPDATE KAVRA_RESP SET GESTOR_NOME = 'X'");
    QVERIFY(error.contains("Operação não permitida, banco de dados bloqueado!"));
    // The reader queries the connection on each call. That is why the same reader gives a
    // different answer once the lock is lifted below.
    const LockReader reader = lockReaderOn(Connection::database());

    ErrorTranslation t = TrataErros(error, reader);
    QCOMPARE(t.messages.size(), 1);
    QCOMPARE(t.messages[0],
             errorMessage("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                          "manutenção!\r\r" +
                          kCancel +
                          "\r\rUsuário responsável pelo bloqueio: JOSÉ\rMensagem do usuário: "
                          "Virada do ano\r\rErro:" +
                          error));

    // The same refusal once the lock is lifted: the raw text alone.
    QVERIFY(exec("UPDATE CADCLI SET BLOQBANCO = 'N'"));
    // When the reader finds the database unlocked, the lock text matches nothing, and the message
    // is the raw error without the generic header.
    t = TrataErros(error, reader);
    QCOMPARE(t.messages, QList<UserMessage>{errorMessage(error)});

    // A lock state that cannot be read counts as no match.
    t = TrataErros(error, noLock);
    // An unreadable state gives the generic header instead. Only a known unlocked state drops it.
    QCOMPARE(t.messages, QList<UserMessage>{errorMessage("Ocorreram Problemas...\r" + error)});
}

// A snapshot transaction changing a row another connection changed and
// committed after it began: the engine reports it as a deadlock.
void TestTrataErros::updateConflictEndsTheProgram() {
    QString engineError;
    // A second named connection provides the other transaction. The guard rolls it back, closes it
    // and drops the handle before removeDatabase, so no open handle remains when the connection is
    // removed.
    QSqlDatabase other =
        Connection::open("conflict", m_program->databasePath(), VeltSettings::read(), &engineError);
    auto closeOther = qScopeGuard([&] {
        other.rollback();
        other.close();
        other = {};
        QSqlDatabase::removeDatabase("conflict");
    });
    QVERIFY2(other.isOpen(), qPrintable(engineError));
    QVERIFY(other.transaction());
    QSqlQuery q(other);
    // The SELECT runs in the second connection's open transaction before the main connection
    // commits its update. The second connection's UPDATE of the same row is then refused.
    QVERIFY(q.exec("SELECT COUNT(*) FROM ORGAO_PRESTACAO"));
    QVERIFY(exec("UPDATE ORGAO_PRESTACAO SET NOME_ORG = 'PRIMEIRO' WHERE CODIGO_ORG = '01'"));
    QVERIFY(!q.exec("UPDATE ORGAO_PRESTACAO SET NOME_ORG = 'SEGUNDO' WHERE CODIGO_ORG = '01'"));
    // databaseText holds only the engine's message, without the driver's additions, which is the
    // form TrataErros matches here.
    const QString error = q.lastError().databaseText();
    QVERIFY2(error.contains("update conflicts with concurrent update"), qPrintable(error));

    const ErrorTranslation t = TrataErros(error, noLock);
    QVERIFY(t.endProgram);
    // Ending the program suppresses the generic message that would otherwise follow.
    QCOMPARE(t.messages.size(), 1); // no generic message after it
    QCOMPARE(t.messages[0],
             attention("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se "
                       "persistir o problema entre em contato com seu representante ou suporte "
                       "técnico, informando o problema abaixo.\r\rDescrição do problema: \r" +
                           error,
                       MessageIcon::Warning));
}

void TestTrataErros::textCases_data() {
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("expected");
    const QString fkHead = "Atenção!!! \r\rExistem Registros que dependem do Registro que você "
                           "está tentando alterar ou excluir...\r" +
                           kCancel + "\r\r Erro de chave estrangeira:\n";
    const QString pkHead =
        "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\r" + kCancel + "\r";
    // Both patterns match, so there are two messages in this order. The foreign-key name is cut at
    // its quote, while the primary-key message carries the whole text in upper case.
    QTest::newRow("foreign key before primary key")
        << "fk_a\" and pk_b" << QStringList{fkHead + "fk_a\"", pkHead + "FK_A\" AND PK_B"};
    // With no closing quote, the constraint name runs to the end of the text.
    QTest::newRow("name runs to the end without a quote")
        << "x FK_LAST" << QStringList{fkHead + "FK_LAST"};
    // The required-field message carries no engine text at all.
    QTest::newRow("lower case required field")
        << "Field 'NOME_1' must have a value"
        << QStringList{"Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar "
                       "um Valor"};
    // The exception name is copied together with the quote that follows it. The text before the
    // name is dropped.
    QTest::newRow("negative after an annulment")
        << "exception 9 VALOR_MENOR_ANULADO \"x"
        << QStringList{"Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar "
                       "negativo devido já existir uma anulação! \r" +
                       kCancel + "\r\r Checagem:\nVALOR_MENOR_ANULADO \""};
    // A duplicate in a unique index gets the same message as a primary-key violation.
    QTest::newRow("unique index") << "attempt to store duplicate value in unique index \"I\""
                                  << QStringList{pkHead + "ATTEMPT TO STORE DUPLICATE VALUE IN "
                                                          "UNIQUE INDEX \"I\""};
}

void TestTrataErros::textCases() {
    QFETCH(QString, error);
    QFETCH(QStringList, expected);
    const ErrorTranslation t = TrataErros(error, noLock);
    QStringList texts;
    for (const UserMessage& m : t.messages)
        texts << m.text;
    QCOMPARE(texts, expected);
    // None of the text cases ends the program.
    QVERIFY(!t.endProgram);
}

QTEST_GUILESS_MAIN(TestTrataErros)
#include "tst_trata_erros.moc"
