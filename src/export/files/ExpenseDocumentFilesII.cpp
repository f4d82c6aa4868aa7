#include "export/files/ExpenseDocumentFilesII.h"
#include "data/Liquidations.h"
#include "data/OrganFilter.h"
#include "export/CommitmentSupplier.h"
#include "export/ExportObserver.h"
#include "export/RecordHelpers.h"
#include "export/files/Cheques.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"
#include "export/files/Managers.h"
#include "export/files/TBalanceteDespesa.h"

#include <cmath>

namespace kavra {

namespace {

Sql inMonth(const RunContext& run, const QString& dateColumn) {
    return Sql(QStringLiteral("(%1 BETWEEN ").arg(dateColumn)) + run.firstDayParam() +
           QStringLiteral(" AND ") + run.lastDayParam() + QStringLiteral(")");
}

Sql organ(const RunContext& run) {
    return Sql(QStringLiteral("(")) + run.organCondition() + QStringLiteral(")");
}

QString entityJoins(const QString& entityColumn) {
    return OrganFilter::joins(entityColumn, QStringLiteral("Z"));
}

// The wait window of the deductions file: closed when the file ends, also by
// a cancel or an error.
class WaitWindow {
public:
    explicit WaitWindow(ExportObserver& observer) : m_observer(observer) {
        m_observer.waitShown(TBalanceteDespesa::waitText());
    }
    ~WaitWindow() { m_observer.waitClosed(); }
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;

private:
    ExportObserver& m_observer;
};

// ---------------------------------------------------------------- AE

Sql annulmentsSql(const RunContext& run) {
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, A.NEMPG, A.PKEMP, A.DATAE, A.PKEMPA,"
                              " A.TPEM, A.PRODU, E.DATAE AS DTEMP, E.NEMPG AS E_NEMPG,"
                              " E.VADEM AS E_VALOR, ") +
               yearAndMonth(QStringLiteral("A.DATAE")) +
               QStringLiteral(", (COALESCE(A.SATUA, 0) + COALESCE(A.VADEM, 0)) AS ANTERIOR,"
                              " A.VADEM, A.SATUA"
                              " FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA") +
               entityJoins(QStringLiteral("B.EMPRESA")) +
               QStringLiteral(" INNER JOIN DESPES E ON E.PKEMP = A.PKEMPA"
                              " WHERE (A.VADEM < 0) AND ")) +
           organ(run) + QStringLiteral(" AND (B.EXTRA = 'N') AND ") +
           inMonth(run, QStringLiteral("A.DATAE")) +
           // Numbers run per entity: the entity and the key keep equal numbers
           // in one order from run to run.
           QStringLiteral(" ORDER BY A.NEMPG, Z.EMPRESA, A.PKEMP");
}

// "T" when the annulment takes the whole commitment. Compared in cents: the
// two amounts are stored apart and their sum may miss 0 by a binary digit.
QString annulmentKind(double annulled, double committed) {
    return std::llround((annulled + committed) * 100.0) == 0 ? QStringLiteral("T")
                                                             : QStringLiteral("P");
}

void writeAnnulment(const RunContext& run, const Row& r, FileWriter& out) {
    const double vadem = r.amount(QStringLiteral("VADEM"));
    out.write(entityHead(run, QStringLiteral("606"), r)
                  .date(r.date(QStringLiteral("DTEMP")))
                  .digits(r.text(QStringLiteral("E_NEMPG")), 8)
                  .digits(r.text(QStringLiteral("NEMPG")), 8)
                  .plain(competenciaMovimento(r))
                  .date(r.date(QStringLiteral("DATAE")))
                  .text(annulmentKind(vadem, r.amount(QStringLiteral("E_VALOR"))), 1)
                  .text(r.text(QStringLiteral("PRODU")), 255)
                  .amount(r.amount(QStringLiteral("ANTERIOR")))
                  .amount(vadem)
                  .amount(r.amount(QStringLiteral("SATUA"))));
}

// ---------------------------------------------------------------- EF

// One half of the transfers: between bank accounts or between entities. The
// entity is the origin account's. DTLAN is a timestamp: the month runs up to
// the start of the next day, so a transfer booked at 14:30 on the last day
// stays in. Text columns are not cast: a value wider than its field is cut by
// the record, never refused by the engine.
Sql transfersHalf(const RunContext& run, const QString& table, const QString& lanc,
                  const QString& cheque, const QString& histo, int origin) {
    return Sql(QStringLiteral("SELECT T.%1 AS LANC, CAST(T.DTLAN AS DATE) AS DATA, 'T' AS TIPO,"
                              " CO.BANCO AS BANCO_ORIG, CO.AGENCIA AS AGENCIA_ORIG,"
                              " CO.CONTAC AS CONTA_ORIG, T.%2 AS CHEQUE, CD.BANCO AS BANCO_DEST,"
                              " CD.AGENCIA AS AGENCIA_DEST, CD.CONTAC AS CONTA_DEST,"
                              " CAST(T.VALOR AS DOUBLE PRECISION) AS VALOR, T.%3 AS HISTO,"
                              " %4 AS ORIGEM, T.DTLAN AS MOMENTO FROM %5 T"
                              " INNER JOIN DESCON CO ON CO.CONTA = T.CONTAORIGEM"
                              " INNER JOIN DESCON CD ON CD.CONTA = T.CONTADESTINO")
                   .arg(lanc, cheque, histo, QString::number(origin), table) +
               entityJoins(QStringLiteral("CO.EMPRESA")) + QStringLiteral(" WHERE (T.DTLAN >= ")) +
           run.firstDayParam() + QStringLiteral(") AND (T.DTLAN < ") +
           Sql::param(run.lastDay().addDays(1)) + QStringLiteral(") AND ") + organ(run);
}

// By date; within a date by the moment booked, then table and number, so the
// sequence numbers come out the same in every run.
Sql transfersSql(const RunContext& run) {
    return transfersHalf(run, QStringLiteral("TRANSFERENCIA"), QStringLiteral("NTRANSF"),
                         QStringLiteral("CHEQN"), QStringLiteral("NOME"), 1) +
           QStringLiteral(" UNION ALL ") +
           transfersHalf(run, QStringLiteral("TRANSFENTIDADE"), QStringLiteral("TRANSFENTIDADE"),
                         QStringLiteral("CHEQUE"), QStringLiteral("HISTO"), 2) +
           QStringLiteral(" ORDER BY 2, 14, 13, 1");
}

// Bank, agency and account of one side of a transfer.
void writeAccount(Record& rec, const Row& r, const QString& side) {
    rec.code(r.text(QStringLiteral("BANCO_") + side), 4)
        .code(SoNumeros(r.text(QStringLiteral("AGENCIA_") + side)), 6)
        .code(SoNumeros(r.text(QStringLiteral("CONTA_") + side)), 10);
}

// The sequence number of a transfer within its date, for one EF file.
class DaySequence {
public:
    int next(const QString& date) {
        m_number = date == m_date ? m_number + 1 : 1;
        m_date = date;
        return m_number;
    }

private:
    QString m_date;
    int m_number = 0;
};

void writeTransfer(const RunContext& run, DaySequence& sequence, const Row& r, FileWriter& out) {
    const QDate date = r.date(QStringLiteral("DATA"));
    const QString cheque = r.text(QStringLiteral("CHEQUE")).trimmed();
    const bool byCheque = chequeValido(cheque);
    Record rec = Record()
                     .text(QStringLiteral("607"), 3)
                     .text(run.inputs().municipio, 3)
                     .date(date)
                     .plain(QString::number(sequence.next(FormataData(date))))
                     .text(r.text(QStringLiteral("TIPO")), 1);
    writeAccount(rec, r, QStringLiteral("ORIG"));
    rec.text(byCheque ? chequeComDigito(cheque) : r.text(QStringLiteral("LANC")), 20);
    writeAccount(rec, r, QStringLiteral("DEST"));
    rec.amount(r.amount(QStringLiteral("VALOR")))
        .text(r.text(QStringLiteral("HISTO")), 255)
        .plain(byCheque ? QStringLiteral("1") : QStringLiteral("2"));
    out.write(rec);
}

// ---------------------------------------------------------------- RP

Sql fundSourcesSql(const RunContext& run) {
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, A.DATAE, A.NEMPG, F.FONCODIGOTCE,"
                              " C.DATA, COALESCE(C.CONVENIO, 0) AS CONVENIO, A.VADEM, A.PRODU"
                              " FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA") +
               entityJoins(QStringLiteral("B.EMPRESA")) +
               QStringLiteral(" INNER JOIN FONCODIGO F ON F.FONCODIGO = B.FONCODIGO"
                              " LEFT JOIN CADCONV C ON C.CONVENIO = A.CONVENIO WHERE ")) +
           organ(run) + QStringLiteral(" AND (A.VADEM > 0) AND (B.EXTRA = 'N') AND ") +
           inMonth(run, QStringLiteral("A.DATAE")) +
           QStringLiteral(" ORDER BY A.NEMPG, Z.EMPRESA, A.PKEMP");
}

void writeFundSource(const RunContext& run, const Row& r, FileWriter& out) {
    const QString source = r.text(QStringLiteral("FONCODIGOTCE"));
    // Only "other sources" (9) are described.
    const QString description =
        source.trimmed() == QLatin1String("9") ? r.text(QStringLiteral("PRODU")) : QString();
    out.write(entityHead(run, QStringLiteral("608"), r)
                  .date(r.date(QStringLiteral("DATAE")))
                  .digits(r.text(QStringLiteral("NEMPG")), 8)
                  .text(source, 1)
                  .text(QStringLiteral("01"), 2)
                  .date(r.date(QStringLiteral("DATA")))
                  .plain(SoNumeros(r.text(QStringLiteral("CONVENIO"))))
                  .amount(r.amount(QStringLiteral("VADEM")))
                  .text(description, 255));
}

// ---------------------------------------------------------------- DP

// A deduction belongs to the commitment, not to one of its parcels: it goes
// out once, with the commitment's first paid parcel, in the month of that
// payment. Joined to every parcel it was repeated for each parcel and again
// in each month a parcel was paid.
Sql deductionsSql(const RunContext& run) {
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB,"
                              " A.PKEMP, R.BALCO_TCE, ") +
               yearAndMonth(QStringLiteral("A.DTPAG")) +
               QStringLiteral(", E.VALOR, R.EXTRA FROM DESCSUB E"
                              " INNER JOIN VIEWVAPAG A ON A.PKEMP = E.PKEMP AND A.NUMSUB ="
                              " (SELECT MIN(P.NUMSUB) FROM VIEWVAPAG P"
                              " WHERE P.PKEMP = E.PKEMP AND P.VAPAG > 0)"
                              " INNER JOIN DESPES B ON B.PKEMP = A.PKEMP"
                              " INNER JOIN RECDIS R ON R.FICHA = E.FICHA") +
               entityJoins(QStringLiteral("R.EMPRESA")) + QStringLiteral(" WHERE ")) +
           inMonth(run, QStringLiteral("A.DTPAG")) + QStringLiteral(" AND ") + organ(run) +
           QStringLiteral(" AND (R.EXTRA = 'S')"
                          " ORDER BY Z.CODIGO_ORG, Z.EMPRESA, B.NEMPG, A.PKEMP, E.FICHA, E.VALOR");
}

// The head's entity is the revenue ficha's, which receives the deduction.
void writeDeduction(const RunContext& run, const Row& r, FileWriter& out) {
    out.write(entityHead(run, QStringLiteral("609"), r)
                  .date(r.date(QStringLiteral("DTEMP")))
                  .digits(r.text(QStringLiteral("NEMPG")), 8)
                  .code(r.text(QStringLiteral("NUMSUB")), 3)
                  .digits(r.text(QStringLiteral("PKEMP")), 8)
                  .plain(itemCode(r))
                  .plain(competenciaMovimento(r))
                  .amount(r.amount(QStringLiteral("VALOR")))
                  .text(QStringLiteral("E"), 1));
}

// ---------------------------------------------------------------- EL

// Each reversal with the liquidation it reverses: the view links the two
// through NUMSUBA, the reversal's parcel on the reversed liquidation's row.
Sql liquidationReversalsSql(const RunContext& run) {
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, D.DATAE AS DTEMP, D.NEMPG,"
                              " Q.DATAE AS DTLIQ, A.DATAE AS DTEST, ") +
               yearAndMonth(QStringLiteral("A.DATAE")) + QStringLiteral(", ") +
               supplierColumns(QStringLiteral("C"), QStringLiteral("D")) +
               QStringLiteral(" FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = A.PKEMP"
                              " INNER JOIN DESDIS B ON B.FICHA = D.FICHA") +
               entityJoins(QStringLiteral("B.EMPRESA")) +
               supplierJoin(QStringLiteral("C"), QStringLiteral("D")) +
               QStringLiteral(" LEFT JOIN VIEWLIQ Q ON Q.PKEMP = A.PKEMP AND Q.NUMSUBA = A.NUMSUB"
                              " WHERE ")) +
           inMonth(run, QStringLiteral("A.DATAE")) + QStringLiteral(" AND (A.VADEM < 0) AND ") +
           organ(run) +
           QStringLiteral(" GROUP BY Z.CODIGO_ORG, Z.EMPRESA, D.DATAE, D.NEMPG, Q.DATAE, A.DATAE, ") +
           supplierKeys(QStringLiteral("C"), QStringLiteral("D")) +
           QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6");
}

void writeLiquidationReversal(const RunContext& run, const Gestor& ordenador, const Row& r,
                              FileWriter& out) {
    out.write(entityHead(run, QStringLiteral("610"), r)
                  .date(r.date(QStringLiteral("DTEMP")))
                  .digits(r.text(QStringLiteral("NEMPG")), 8)
                  .date(r.date(QStringLiteral("DTLIQ")))
                  .date(r.date(QStringLiteral("DTEST")))
                  .plain(competenciaMovimento(r))
                  .text(ordenador.nome, 40)
                  .text(QStringLiteral("ESTORNO DE LIQUIDACAO"), 255));
    missingSupplier(r, out);
}

// ---------------------------------------------------------------- EG

} // namespace

// Payments booked on annulment rows: the money of a payment that came back.
// Only annulments dated up to the month's end: the rows SITUACAO gives for
// that day, one per commitment row, which the statement was joined to.
Sql paymentReversalsSql(const RunContext& run) {
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB,"
                              " A.PKEMP, A.DTPAG, ") +
               yearAndMonth(QStringLiteral("A.DTPAG")) + QStringLiteral(", ") +
               supplierColumns(QStringLiteral("D"), QStringLiteral("B")) +
               QStringLiteral(" FROM VIEWVAPAG A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP") +
               supplierJoin(QStringLiteral("D"), QStringLiteral("B")) +
               QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA") +
               entityJoins(QStringLiteral("C.EMPRESA")) + QStringLiteral(" WHERE ")) +
           inMonth(run, QStringLiteral("A.DTPAG")) + QStringLiteral(" AND ") + organ(run) +
           QStringLiteral(" AND (C.EXTRA = 'N') AND (B.VADEM < 0) AND (B.DATAE <= ") +
           run.lastDayParam() +
           QStringLiteral(") GROUP BY Z.CODIGO_ORG, Z.EMPRESA, B.DATAE, B.NEMPG, A.NUMSUB, A.PKEMP,"
                          " A.DTPAG, ") +
           supplierKeys(QStringLiteral("D"), QStringLiteral("B")) +
           QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6, 7");
}

namespace {

void writePaymentReversal(const RunContext& run, const Gestor& ordenador, const Row& r,
                          FileWriter& out) {
    out.write(entityHead(run, QStringLiteral("611"), r)
                  .date(r.date(QStringLiteral("DTEMP")))
                  .digits(r.text(QStringLiteral("NEMPG")), 8)
                  .code(r.text(QStringLiteral("NUMSUB")), 3)
                  .digits(r.text(QStringLiteral("PKEMP")), 8)
                  .date(r.date(QStringLiteral("DTPAG")))
                  .plain(competenciaMovimento(r))
                  .text(ordenador.nome, 40)
                  .text(QStringLiteral("ESTORNO DO PAGAMENTO"), 255));
    missingSupplier(r, out);
}

// ---------------------------------------------------------------- XD, XE

// The allocations of extra-budget commitments (A) with their account (D) and
// ficha (B), of the municipality's entities (Z, O).
const QString kAllocations = QStringLiteral(
    " FROM DESPES A INNER JOIN RATEIO_PAGAMENTO R ON R.PKEMP = A.PKEMP"
    " INNER JOIN DESCON D ON D.CONTA = R.CONTA INNER JOIN DESDIS B ON B.FICHA = A.FICHA");

// The account and document of an allocation as the court takes them. XD and
// XE both name the allocations of an annulment: they must say the same.
struct AllocationAccount {
    QString bank, agency, account, document, form;
};

AllocationAccount allocationAccount(const Row& r) {
    AllocationAccount a;
    if (contaCaixa(r.text(QStringLiteral("BALCO_CONTA")))) {
        a = {QStringLiteral("9999"),
             QStringLiteral("999999"),
             QStringLiteral("9999999999"),
             {},
             QStringLiteral("9")};
    } else {
        a = {r.text(QStringLiteral("BANCO")),
             SoNumeros(r.text(QStringLiteral("AGENCIA"))),
             SoNumeros(r.text(QStringLiteral("CONTAC"))),
             {},
             QStringLiteral("2")};
    }
    const QString cheque = r.text(QStringLiteral("CHEQN")).trimmed();
    if (chequeValido(cheque)) {
        a.document = chequeComDigito(cheque);
        a.form = QStringLiteral("1");
    } else {
        a.document = r.text(QStringLiteral("ID"));
    }
    return a;
}

Record& accountFields(Record& rec, const AllocationAccount& a) {
    return rec.code(a.bank, 4).code(a.agency, 6).code(a.account, 10).text(a.document, 20);
}

// Payments, or the part withheld (DESCONTO in any letter case). Duplicates
// are removed over every column of the allocation, so two payments that
// differ only by parcel or order stay two lines.
Sql extraPaymentsHalf(const RunContext& run, const QString& amounts, const QString& chequeTest) {
    return Sql(QStringLiteral("SELECT A.NEMPG, Z.CODIGO_ORG, Z.EMPRESA, B.BALCO_TCE, D.BANCO,"
                              " D.AGENCIA, D.CONTAC, R.CHEQN, ") +
               yearAndMonth(QStringLiteral("A.DATAE")) + QStringLiteral(", R.DTLAN, R.ID, ") +
               amounts +
               QStringLiteral(", D.BALCO AS BALCO_CONTA, A.PKEMP, R.NUMSUB, R.ORDPG, R.CONTA") +
               kAllocations + entityJoins(QStringLiteral("B.EMPRESA")) +
               QStringLiteral(" WHERE (B.EXTRA = 'S') AND ")) +
           organ(run) + QStringLiteral(" AND ") + inMonth(run, QStringLiteral("R.DTLAN")) +
           QStringLiteral(" AND ") + chequeTest;
}

Sql extraPaymentsSql(const RunContext& run) {
    return extraPaymentsHalf(
               run, QStringLiteral("R.VALOR AS VALOR, CAST(0 AS DOUBLE PRECISION) AS DESCO"),
               QStringLiteral("(UPPER(R.CHEQN) <> UPPER('DESCONTO') OR (R.CHEQN IS NULL))")) +
           QStringLiteral(" UNION ") +
           extraPaymentsHalf(
               run, QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS VALOR, R.VALOR AS DESCO"),
               QStringLiteral("(UPPER(R.CHEQN) = UPPER('DESCONTO'))")) +
           // Commitment number, then allocation; the entity and the rest keep
           // equal numbers in one order.
           QStringLiteral(" ORDER BY 1, 12, 3, 16, 11, 17, 18, 19, 8, 13, 14");
}

void writeExtraPayment(const RunContext& run, const Row& r, FileWriter& out) {
    const AllocationAccount a = allocationAccount(r);
    Record rec = entityHead(run, QStringLiteral("614"), r).plain(itemCode(r));
    accountFields(rec, a)
        .plain(competenciaMovimento(r))
        .text(r.text(QStringLiteral("ID")), 8)
        .date(r.date(QStringLiteral("DTLAN")))
        .amount(r.amount(QStringLiteral("VALOR")))
        .amount(r.amount(QStringLiteral("DESCO")))
        .plain(a.form);
    out.write(rec);
}

Sql extraReversalsSql(const RunContext& run) {
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, B.BALCO_TCE, D.BANCO, D.AGENCIA,"
                              " D.CONTAC, D.BALCO AS BALCO_CONTA, R.CHEQN, ") +
               yearAndMonth(QStringLiteral("A.DATAE")) +
               QStringLiteral(", R.DTLAN, R.ID, A.PRODU") + kAllocations +
               entityJoins(QStringLiteral("B.EMPRESA")) +
               QStringLiteral(" WHERE (B.EXTRA = 'S') AND (A.VADEM < 0) AND ")) +
           organ(run) + QStringLiteral(" AND ") + inMonth(run, QStringLiteral("A.DATAE")) +
           QStringLiteral(" ORDER BY A.NEMPG, Z.EMPRESA, A.PKEMP, R.ID, R.DTLAN, R.NUMSUB");
}

// The item code, account and document as XD writes them for the same
// allocation (XD lists the annulment's allocations too).
void writeExtraReversal(const RunContext& run, const Gestor& ordenador, const Row& r,
                        FileWriter& out) {
    Record rec = entityHead(run, QStringLiteral("615"), r).plain(itemCode(r));
    accountFields(rec, allocationAccount(r))
        .date(r.date(QStringLiteral("DTLAN")))
        .plain(competenciaMovimento(r))
        .text(ordenador.nome, 40)
        .text(r.text(QStringLiteral("PRODU")), 255);
    out.write(rec);
}

void writeAnnulments(RunContext& run) {
    run.writeFile(runFile(QStringLiteral("AE"), QStringLiteral(".DCD"),
                          QStringLiteral("606. NOTAS DE ANULAÇÕES DE EMPENHOS"), annulmentsSql(run),
                          [&run](const Row& r, FileWriter& out) { writeAnnulment(run, r, out); }));
}

void writeTransfers(RunContext& run) {
    DaySequence sequence;
    run.writeFile(
        runFile(QStringLiteral("EF"), QStringLiteral(".DCD"),
                QStringLiteral("607. ESTORNO E TRANSFERENCIAS FINANCEIRAS"), transfersSql(run),
                [&](const Row& r, FileWriter& out) { writeTransfer(run, sequence, r, out); }));
}

void writeFundSources(RunContext& run) {
    run.writeFile(runFile(QStringLiteral("RP"), QStringLiteral(".DCD"),
                          QStringLiteral("608. ORIGENS DE RECURSOS PARA EMPENHOS"),
                          fundSourcesSql(run),
                          [&run](const Row& r, FileWriter& out) { writeFundSource(run, r, out); }));
}

void writeDeductions(RunContext& run) {
    const WaitWindow wait(run.observer());
    run.writeFile(runFile(QStringLiteral("DP"), QStringLiteral(".DCD"),
                          QStringLiteral("609. DEDUÇÕES DE NOTAS DE PAGAMENTOS"), deductionsSql(run),
                          [&run](const Row& r, FileWriter& out) { writeDeduction(run, r, out); }));
}

void writeLiquidationReversals(RunContext& run) {
    // The expense orderer is read once per file: the rows cannot change it.
    const Gestor ordenador = gestorDoTipo(run, kOrdenadorDespesa);
    run.writeFile(runFile(
        QStringLiteral("EL"), QStringLiteral(".DCD"), QStringLiteral("610. ESTORNO DE LIQUIDAÇÃO"),
        liquidationReversalsSql(run),
        [&](const Row& r, FileWriter& out) { writeLiquidationReversal(run, ordenador, r, out); }));
}

void writePaymentReversals(RunContext& run) {
    const Gestor ordenador = gestorDoTipo(run, kOrdenadorDespesa);
    run.writeFile(runFile(
        QStringLiteral("EG"), QStringLiteral(".DCD"), QStringLiteral("611. ESTORNO DE PAGAMENTOS "),
        paymentReversalsSql(run),
        [&](const Row& r, FileWriter& out) { writePaymentReversal(run, ordenador, r, out); }));
}

void writeExtraPayments(RunContext& run) {
    run.writeFile(
        runFile(QStringLiteral("XD"), QStringLiteral(".DCD"),
                QStringLiteral("614. DESPESAS EXTRA-PRÇAMENTÁRIAS"), extraPaymentsSql(run),
                [&run](const Row& r, FileWriter& out) { writeExtraPayment(run, r, out); }));
}

void writeExtraReversals(RunContext& run) {
    const Gestor ordenador = gestorDoTipo(run, kOrdenadorDespesa);
    run.writeFile(runFile(
        QStringLiteral("XE"), QStringLiteral(".DCD"),
        QStringLiteral("615. ESTORNO DE DESPESAS EXTRA-PRÇAMENTÁRIAS"), extraReversalsSql(run),
        [&](const Row& r, FileWriter& out) { writeExtraReversal(run, ordenador, r, out); }));
}

} // namespace

// AE, EF, RP, DP, EL, EG, XD, XE: annulments of commitments, transfers, fund
// sources, deductions, reversals of liquidations and payments, extra-budget
// expenses and their reversals.
FileGroup expenseDocumentIIGroup() {
    return {.list = {{writeAnnulments},
                     {writeTransfers},
                     {writeFundSources},
                     {writeDeductions},
                     {writeLiquidationReversals},
                     {writePaymentReversals},
                     {writeExtraPayments},
                     {writeExtraReversals}}};
}

void DOCUMENTOS_DESPESA_II(RunContext& run) {
    writeGroup(expenseDocumentIIGroup(), run);
}

} // namespace kavra
