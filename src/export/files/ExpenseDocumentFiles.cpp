/*
 * Writes the month's expense documents to .DCD files: commitments (601), liquidations (612),
 * invoices (602) and their items (603), payment orders (604), payroll payment orders (613) and
 * cheques (605). Each writer builds a statement limited to the run's month and organs, passes it
 * to runFile with a lambda that turns one row into one fixed-width Record, and run.writeFile runs
 * it. Most row writers then report a row whose supplier is missing through missingSupplier, after
 * the record has gone out. The expense orderer is read once per file for LQ and NP.
 * expenseDocumentGroup lists the seven writers, with no condition on any of them.
 */
#include "data/Liquidations.h"
#include "data/OrganFilter.h"
#include "export/CommitmentSupplier.h"
#include "export/RecordHelpers.h"
#include "export/files/Cheques.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"
#include "export/files/Managers.h"

#include <algorithm>

namespace kavra {

namespace {

const QString kDcd = QStringLiteral(".DCD");

// BETWEEN keeps both ends, so rows dated on the first and on the last day of the run's month are
// included; both dates go as bound parameters.
Sql monthOf(const RunContext& run, const QString& dateColumn) {
    return Sql(dateColumn + QStringLiteral(" BETWEEN ")) + run.firstDayParam() +
           QStringLiteral(" AND ") + run.lastDayParam();
}

// ---------------------------------------------------------------- NE

constexpr int kSeqFornecedor = 28;
// Passed first to out.error by writeCommitment: 28 with the missing supplier document, 29 with an
// unknown kind of commitment.
constexpr int kSeqTipoEmpenho = 29;

Sql commitmentsSql(const RunContext& run) {
    // Only commitments of the month with a positive VADEM on allocations with EXTRA = 'N'.
    // Contract, procurement and works are left joins, so a commitment without them still comes,
    // with nulls in their columns. Each CPF takes the organ's own when set and otherwise the
    // registered expense orderer's. FOLHA is null when KAVRA_FOLHA has no row for the
    // classification.
    return Sql(QStringLiteral(
                   "SELECT Z.CODIGO_ORG, Z.EMPRESA, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA,"
                   " SUBSTRING(B.PROJATIV FROM 1 FOR 1) AS PROJTIP,"
                   " SUBSTRING(B.PROJATIV FROM 2 FOR 3) AS PROJATIV, B.ACAO, A.CATEC, A.DATAE,"
                   " A.NEMPG, ") +
               yearAndMonth(QStringLiteral("A.DATAE")) +
               QStringLiteral(", A.TPEM, A.PRODU,"
                              " (COALESCE(A.SATUA, 0) + COALESCE(A.VADEM, 0)) AS ANTERIOR,"
                              " A.VADEM, A.SATUA, COALESCE(Z.CPF_AUTORID, ")) +
           gestorCpfSql(kOrdenadorDespesa) +
           QStringLiteral(") AS CPF_AUTORID, A.CONTRATO, T.DTASSI, A.NUMLIC,"
                          " L.DATAE AS DTLICITACAO, A.LICIT, C.TIPO_EMPRESA, C.INSMF, C.NOME,"
                          " C.ENDER, C.TELEF, C.CEP, C.CEPCI, C.UF, A.CODOBRA, O.DATAINI,"
                          " COALESCE(Z.CPF_ORDENA, ") +
           gestorCpfSql(kOrdenadorDespesa) +
           QStringLiteral(") AS CPF_ORDENA, ") +
           supplierColumns(QStringLiteral("C"), QStringLiteral("A")) +
           QStringLiteral(","
                          // The payroll lookup by classification, read with the row.
                          " (SELECT FIRST 1 F.TIPO FROM KAVRA_FOLHA F WHERE F.CATEC = A.CATEC)"
                          " AS FOLHA"
                          " FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA") +
           OrganFilter::joins(QStringLiteral("B.EMPRESA"), QStringLiteral("Z"),
                              QStringLiteral("P")) +
           supplierJoin(QStringLiteral("C"), QStringLiteral("A")) +
           QStringLiteral(" LEFT JOIN CONTRATOS T ON T.CODIGO = A.CONTRATO"
                          " LEFT JOIN CADLIC L ON L.NUMLIC = A.NUMLIC"
                          " LEFT JOIN CADOBRA O ON O.SEQUENCIAL = A.CODOBRA WHERE ") +
           run.organCondition(QStringLiteral("P")) +
           QStringLiteral(" AND (A.VADEM > 0) AND (B.EXTRA = 'N') AND ") +
           monthOf(run, QStringLiteral("A.DATAE")) +
           // Commitment numbers run per entity: the entity and the key keep equal
           // numbers in one order from run to run.
           QStringLiteral(" ORDER BY A.NEMPG, Z.EMPRESA, A.PKEMP");
}

// Kind of commitment: ordinary, global or estimated; empty for any other TPEM.
QString commitmentKind(const QString& tpem) {
    // TPEM is trimmed by the caller but not changed in case, so "or" or "OR1" give the empty kind.
    if (tpem == QLatin1String("OR"))
        return QStringLiteral("O");
    if (tpem == QLatin1String("GL"))
        return QStringLiteral("G");
    if (tpem == QLatin1String("ES"))
        return QStringLiteral("E");
    return {};
}

// Only LICIT's first character counts, case-sensitive: a LICIT beginning with 'D' gives "D", one
// beginning with 'I' gives "I", and anything else, an empty LICIT included, gives "N".
QString procurementKind(const QString& licit) {
    if (licit.startsWith(QLatin1Char('D')))
        return QStringLiteral("D");
    if (licit.startsWith(QLatin1Char('I')))
        return QStringLiteral("I");
    return QStringLiteral("N");
}

void writeCommitment(const RunContext& run, const Row& r, FileWriter& out) {
    const QString catec = r.text(QStringLiteral("CATEC"));
    const QString tpem = r.text(QStringLiteral("TPEM")).trimmed();
    const QString kind = commitmentKind(tpem);
    // Document and creditor type keep digits only, so a formatted CNPJ or CPF is compared and
    // written by its digits.
    QString document = SoNumeros(r.text(QStringLiteral("INSMF")));
    QString creditorType = SoNumeros(r.text(QStringLiteral("TIPO_EMPRESA")));
    // With no registered type the document's length decides: 11 digits give "2"; 14 digits, an
    // empty document or any other length give "1".
    if (creditorType.isEmpty())
        creditorType = document.size() == 11 ? QStringLiteral("2") : QStringLiteral("1");
    // Payroll classifications have no single creditor.
    if (!catec.isEmpty() && !r.isNull(QStringLiteral("FOLHA"))) {
        // This runs after the inferred type and before the missing-document check, so a payroll
        // commitment never raises the supplier document error.
        creditorType = QStringLiteral("6");
        document = QStringLiteral("66666666666");
    }

    // Field order after the head: commitment date, number, competence, then the classification
    // fields appended by classificationFields.
    Record rec = entityHead(run, QStringLiteral("601"), r);
    rec.date(r.date(QStringLiteral("DATAE")))
        .digits(r.text(QStringLiteral("NEMPG")), 8)
        .plain(competenciaMovimento(r));
    classificationFields(rec, r)
        .text(kind, 1)
        .text(r.text(QStringLiteral("PRODU")), 510)
        .amount(r.amount(QStringLiteral("ANTERIOR")))
        .amount(r.amount(QStringLiteral("VADEM")))
        .amount(r.amount(QStringLiteral("SATUA")))
        .code(SoNumeros(r.text(QStringLiteral("CPF_AUTORID"))), 11)
        .digits(r.text(QStringLiteral("CONTRATO")), 10)
        .date(r.date(QStringLiteral("DTASSI")))
        .text(r.text(QStringLiteral("NUMLIC")), 15)
        .date(r.date(QStringLiteral("DTLICITACAO")))
        .text(procurementKind(r.text(QStringLiteral("LICIT"))), 1)
        .text(creditorType, 1)
        .text(document, 25);
    // supplierContact appends the creditor's contact fields; the works start date, the fixed "O",
    // the works code and the orderer's CPF follow them.
    supplierContact(rec, r)
        .date(r.date(QStringLiteral("DATAINI")))
        .text(QStringLiteral("O"), 1)
        .code(r.text(QStringLiteral("CODOBRA")), 4)
        .code(SoNumeros(r.text(QStringLiteral("CPF_ORDENA"))), 11);
    out.write(rec);

    // One id names the commitment in both errors. The record is already written, so an error never
    // keeps a commitment out of the file.
    const QString id = commitmentId(r);
    // A supplier that does not exist has no document either: one entry says both.
    if (!missingSupplier(r, out) && document.trimmed().isEmpty())
        out.error(kSeqFornecedor, kTipoEmpenho, id,
                  QStringLiteral("CNPJ/CPF DO FORNECEDOR NÃO INFORMADO, CÓDIGO:") +
                      r.text(QStringLiteral("CODIF")),
                  QStringLiteral("INFORME NO MODULO \"CONTAS\" CADASTRO DE FORNECEDOR"));
    // The court knows only these three kinds: an empty field goes out and the
    // user is told which commitment to correct.
    if (kind.isEmpty())
        out.error(
            kSeqTipoEmpenho, kTipoEmpenho, id,
            QStringLiteral("TIPO DE EMPENHO DESCONHECIDO: \"%1\", DEVE SER OR, GL OU ES").arg(tpem),
            QStringLiteral("INFORME NO MODULO \"CONTAS\" CADASTRO DE EMPENHO O TIPO DO "
                           "EMPENHO: ORDINÁRIO (OR), GLOBAL (GL) OU ESTIMATIVO (ES)"));
}

// ---------------------------------------------------------------- LQ

Sql liquidationsSql(const RunContext& run) {
    // The call has four arguments, so it reaches the shared builder in data/Liquidations with the
    // run's month and organ condition rather than this one-argument overload.
    return liquidationsSql(run.firstDay(), run.lastDay(), run.organCondition(), false);
}

// The orderer comes from writeLiquidations, read once for the whole file; its CPF and name go out
// on every liquidation.
void writeLiquidation(const RunContext& run, const Gestor& ordenador, const Row& r,
                      FileWriter& out) {
    // TIPO is compared untrimmed with "00", so a padded or empty TIPO with a non-null FOLHA still
    // fills the payroll block.
    const QString tipo = r.text(QStringLiteral("TIPO"));
    Record record = entityHead(run, QStringLiteral("612"), r)
                        .date(r.date(QStringLiteral("DATAE")))
                        .digits(r.text(QStringLiteral("NEMPG")), 8)
                        .date(r.date(QStringLiteral("DTLIQ")))
                        .plain(competenciaMovimento(r))
                        .digits(ordenador.cpf, 11)
                        .text(ordenador.nome, 40)
                        .code(r.text(QStringLiteral("NUMSUB")), 3)
                        .amount(r.amount(QStringLiteral("VADEM")));
    // The payroll block: filled only for the payroll types configured for the
    // commitment's classification.
    if (tipo == QLatin1String("00") || r.isNull(QStringLiteral("FOLHA")))
        record.plain(QStringLiteral("0")).text({}, 2).plain(QStringLiteral("0")).amount(0);
    else
        record.plain(competenciaMovimento(r))
            .text(tipo, 2)
            .date(r.date(QStringLiteral("DTLIQ")))
            .amount(r.amount(QStringLiteral("VADEM")));
    out.write(record);
    // The return value is not needed here: only the report is wanted.
    missingSupplier(r, out);
}

// ---------------------------------------------------------------- NF, IF

// The invoice's payment date. An invoice's parcel may be paid by several
// allocations (a cheque and the part withheld): one date, never one line each.
// The minimum of an expression, not of the column: for MIN(DTLAN) the
// optimizer walks the whole date index once per invoice instead of reading
// the parcel's rows through its key.
const QString kInvoicePaymentDate =
    QStringLiteral("(SELECT MIN(E.DTLAN + 0) FROM RATEIO_PAGAMENTO E"
                   " WHERE E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUB) AS DTPAG");

// NF and IF share this condition so that each invoice item belongs to an invoice NF writes for the
// same month: posting date in the month, EXTRA = 'N' and a positive value.
Sql invoicesWhere(const RunContext& run) {
    return Sql(QStringLiteral(" WHERE ")) + monthOf(run, QStringLiteral("A.DTLAN")) +
           QStringLiteral(" AND D.EXTRA = 'N' AND A.VALOR > 0 AND ") + run.organCondition();
}

Sql invoicesSql(const RunContext& run) {
    // TIPO is the constant 'X' for every invoice; the emission date is the invoice's posting date,
    // and DTPAG is the earliest payment date of the commitment's parcel.
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, C.NEMPG, ") + kInvoicePaymentDate +
               QStringLiteral(", A.NOTA, 'X' AS TIPO, ") + yearAndMonth(QStringLiteral("A.DTLAN")) +
               QStringLiteral(", A.SERIE_SELO, B.INSMF, B.UF, A.DTLAN AS EMISSAO, A.VALOR, ") +
               supplierColumns(QStringLiteral("B"), QStringLiteral("C")) +
               QStringLiteral(" FROM NOTA A INNER JOIN DESPES C ON C.PKEMP = A.PKEMP") +
               supplierJoin(QStringLiteral("B"), QStringLiteral("C")) +
               QStringLiteral(" INNER JOIN DESDIS D ON D.FICHA = C.FICHA") +
               OrganFilter::joins(QStringLiteral("D.EMPRESA"), QStringLiteral("Z"))) +
           invoicesWhere(run);
}

void writeInvoice(const RunContext& run, const Row& r, FileWriter& out) {
    const QDate emissao = r.date(QStringLiteral("EMISSAO"));
    // Apart from the invoice's own columns, the fields are fixed blanks, zeros and constants; the
    // emission date is written twice, after the commitment number's block and before the value.
    out.write(entityHead(run, QStringLiteral("602"), r)
                  .date(emissao)
                  .digits(r.text(QStringLiteral("NEMPG")), 8)
                  .date(r.date(QStringLiteral("DTPAG")))
                  .text(r.text(QStringLiteral("TIPO")), 1)
                  .digits(r.text(QStringLiteral("NOTA")), 15)
                  .plain(competenciaMovimento(r))
                  .text(r.text(QStringLiteral("SERIE_SELO")), 2)
                  .text({}, 10)
                  .text({}, 10)
                  .text({}, 255)
                  .plain(QStringLiteral("0"))
                  .digits(r.text(QStringLiteral("INSMF")), 16)
                  .text(r.text(QStringLiteral("UF")), 2)
                  .date(emissao)
                  .amount(r.amount(QStringLiteral("VALOR")))
                  .amount(0)
                  .amount(0)
                  .amount(0)
                  .amount(0)
                  .text(QStringLiteral("2"), 1)
                  .plain(QStringLiteral("0"))
                  .plain(QStringLiteral("0")));
    // The invoice's supplier columns come from supplierColumns in invoicesSql; items read none, so
    // writeInvoiceItem makes no such check.
    missingSupplier(r, out);
}

// Every item of the commitment, once for each of its invoices of the month.
Sql invoiceItemsSql(const RunContext& run) {
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, C.NEMPG, ") + kInvoicePaymentDate +
               QStringLiteral(", 'X' AS TIPO, A.NOTA, I.ITEM, I.DESCR, I.UND, I.QTD, I.VLUNIT,"
                              " I.VLTOTAL, A.DTLAN AS EMISSAO"
                              " FROM NOTA A INNER JOIN DESPES C ON C.PKEMP = A.PKEMP"
                              " INNER JOIN DESPESITEM I ON I.PKEMP = C.PKEMP"
                              " INNER JOIN DESDIS D ON D.FICHA = C.FICHA") +
               OrganFilter::joins(QStringLiteral("D.EMPRESA"), QStringLiteral("Z"))) +
           invoicesWhere(run);
}

void writeInvoiceItem(const RunContext& run, const Row& r, FileWriter& out) {
    // Fields follow the invoice's key as NF writes it, then the item's code, description, unit,
    // quantity, unit price and total.
    out.write(entityHead(run, QStringLiteral("603"), r)
                  .date(r.date(QStringLiteral("EMISSAO")))
                  .digits(r.text(QStringLiteral("NEMPG")), 8)
                  .date(r.date(QStringLiteral("DTPAG")))
                  .text(r.text(QStringLiteral("TIPO")), 1)
                  .digits(r.text(QStringLiteral("NOTA")), 15)
                  .code(r.text(QStringLiteral("ITEM")), 3)
                  .text(r.text(QStringLiteral("DESCR")), 510)
                  .text(r.text(QStringLiteral("UND")), 10)
                  .amount(r.amount(QStringLiteral("QTD")))
                  .amount(r.amount(QStringLiteral("VLUNIT")))
                  .amount(r.amount(QStringLiteral("VLTOTAL"))));
}

// ---------------------------------------------------------------- NP, PF

// The month's payments of budget commitments (A over B, D, C, entity Z, organ O).
Sql paymentsFromWhere(const RunContext& run, const QString& extraJoin,
                      const QString& extraCondition) {
    // extraJoin goes after the organ joins and extraCondition right after "B.VADEM > 0", so a
    // condition must begin with " AND ".
    return Sql(QStringLiteral(" FROM VIEWVAPAG A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP") +
               supplierJoin(QStringLiteral("D"), QStringLiteral("B")) +
               QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA") +
               OrganFilter::joins(QStringLiteral("C.EMPRESA"), QStringLiteral("Z")) + extraJoin +
               QStringLiteral(" WHERE ")) +
           monthOf(run, QStringLiteral("A.DTPAG")) + QStringLiteral(" AND ") +
           run.organCondition() + QStringLiteral(" AND C.EXTRA = 'N' AND B.VADEM > 0") +
           extraCondition;
}

// The GROUP BY of NP and PF: every summed row of one parcel, payment date and supplier folds into
// one line. PF adds its own columns to these keys.
const QString kPaymentKeys =
    QStringLiteral("Z.CODIGO_ORG, Z.EMPRESA, B.DATAE, B.NEMPG, A.NUMSUB, A.PKEMP, A.DTPAG, ") +
    supplierKeys(QStringLiteral("D"), QStringLiteral("B"));
// The payment's commitment and whether its supplier exists (D over B).
const QString kPaymentSupplier = supplierColumns(QStringLiteral("D"), QStringLiteral("B"));

// Each payment parcel with the amount its commitment still has to be paid on
// the month's last day. SITUACAO runs once over the year's commitments and is
// matched to the grouped parcels: joined row by row it ran once per parcel.
// A group holds one parcel (PKEMP and NUMSUB key it), so APAGAR is the sum the
// group would give.
Sql paymentOrdersSql(const RunContext& run) {
    // Positions 1 to 7 of P.* are organ, entity, commitment date, number, parcel, PKEMP and
    // payment date. The inner join leaves out any parcel whose commitment SITUACAO does not return
    // for the last day.
    return Sql(QStringLiteral("SELECT P.*, S.APAGAR AS PAGAR FROM (SELECT Z.CODIGO_ORG, Z.EMPRESA,"
                              " B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB, A.PKEMP, A.DTPAG, ") +
               yearAndMonth(QStringLiteral("A.DTPAG")) +
               QStringLiteral(", SUM(A.VAPAG) AS VAPAG, ") + kPaymentSupplier) +
           paymentsFromWhere(run, {}, {}) + QStringLiteral(" GROUP BY ") + kPaymentKeys +
           QStringLiteral(") P INNER JOIN SITUACAO(") + run.lastDayParam() +
           QStringLiteral(") S ON S.PKEMP = P.PKEMP ORDER BY 1, 2, 3, 4, 5, 6, 7");
}

// Shared head of NP, PF and CP: the commitment's date and number, the parcel in three places and
// PKEMP in eight.
Record paymentHead(const RunContext& run, const QString& type, const Row& r) {
    return entityHead(run, type, r)
        .date(r.date(QStringLiteral("DTEMP")))
        .digits(r.text(QStringLiteral("NEMPG")), 8)
        .code(r.text(QStringLiteral("NUMSUB")), 3)
        .digits(r.text(QStringLiteral("PKEMP")), 8);
}

void writePaymentOrder(const RunContext& run, const Gestor& ordenador, const Row& r,
                       FileWriter& out) {
    // PKEMP follows the competence again, after paymentHead has written it once; PAGAR is what
    // SITUACAO gives still to pay at the month's end.
    out.write(paymentHead(run, QStringLiteral("604"), r)
                  .plain(competenciaMovimento(r))
                  .digits(r.text(QStringLiteral("PKEMP")), 8)
                  .date(r.date(QStringLiteral("DTPAG")))
                  .amount(r.amount(QStringLiteral("VAPAG")))
                  .amount(r.amount(QStringLiteral("PAGAR")))
                  .digits(ordenador.cpf, 11)
                  .text(ordenador.nome, 40));
    missingSupplier(r, out);
}

Sql payrollPaymentsSql(const RunContext& run) {
    // Only classifications beginning with "3.1" that payrollPair matches in KAVRA_FOLHA; a
    // commitment matching several TIPO rows gives one line per TIPO. The statement has no ORDER
    // BY, so rows come in the order the database returns them.
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB,"
                              " A.PKEMP, A.DTPAG, ") +
               yearAndMonth(QStringLiteral("A.DTPAG")) +
               QStringLiteral(", T.TIPO, SUM(A.VAPAG) AS VAPAG, ") + kPaymentSupplier) +
           paymentsFromWhere(run,
                             QStringLiteral(" INNER JOIN KAVRA_FOLHA T ON ") +
                                 payrollPair(QStringLiteral("T"), QStringLiteral("B")),
                             QStringLiteral(" AND (SUBSTRING(B.CATEC FROM 1 FOR 3) = '3.1')")) +
           QStringLiteral(" GROUP BY ") + kPaymentKeys +
           QStringLiteral(", Z.CPF_ORDENA, Z.NOME_ORDENA, T.TIPO");
}

void writePayrollPayment(const RunContext& run, const Row& r, FileWriter& out) {
    // The competence is written twice, around the payroll type and the payment date.
    out.write(paymentHead(run, QStringLiteral("613"), r)
                  .plain(competenciaMovimento(r))
                  .text(r.text(QStringLiteral("TIPO")), 2)
                  .date(r.date(QStringLiteral("DTPAG")))
                  .plain(competenciaMovimento(r))
                  .amount(r.amount(QStringLiteral("VAPAG"))));
    missingSupplier(r, out);
}

// ---------------------------------------------------------------- CP

Sql chequesSql(const RunContext& run) {
    // Every allocation of the month's payments comes, whatever its CHEQN; grouping by parcel,
    // date, account and cheque number sums the parts of one cheque on one parcel into a single
    // line. Filtering is left to writeCheque.
    return Sql(QStringLiteral("SELECT Z.CODIGO_ORG, Z.EMPRESA, B.DATAE AS DTEMP, B.NEMPG, A.NUMSUB,"
                              " A.PKEMP, A.DTLAN, ") +
               yearAndMonth(QStringLiteral("A.DTLAN")) +
               QStringLiteral(", S.BANCO, S.AGENCIA, S.CONTAC, A.CHEQN, S.BALCO,"
                              " SUM(A.VALOR) AS VALOR, ") +
               kPaymentSupplier +
               QStringLiteral(" FROM RATEIO_PAGAMENTO A INNER JOIN DESCON S ON S.CONTA = A.CONTA"
                              " INNER JOIN DESPES B ON B.PKEMP = A.PKEMP") +
               supplierJoin(QStringLiteral("D"), QStringLiteral("B")) +
               QStringLiteral(" INNER JOIN DESDIS C ON C.FICHA = B.FICHA") +
               OrganFilter::joins(QStringLiteral("C.EMPRESA"), QStringLiteral("Z")) +
               QStringLiteral(" WHERE ")) +
           monthOf(run, QStringLiteral("A.DTLAN")) + QStringLiteral(" AND ") +
           run.organCondition() +
           QStringLiteral(" AND C.EXTRA = 'N' AND B.VADEM > 0"
                          " GROUP BY Z.CODIGO_ORG, Z.EMPRESA, B.DATAE, B.NEMPG, A.NUMSUB, A.PKEMP,"
                          " A.DTLAN, S.BANCO, S.AGENCIA, S.CONTAC, A.CHEQN, S.BALCO, ") +
           supplierKeys(QStringLiteral("D"), QStringLiteral("B"));
}

void writeCheque(const RunContext& run, const Row& r, FileWriter& out) {
    // Only cheques: the part withheld, other documents and the cash account stay out.
    const QString cheque = r.text(QStringLiteral("CHEQN"));
    // Example: CHEQN "001234" on an account whose BALCO begins "2111" goes out; the same cheque on
    // a BALCO beginning "3111" is a cash account and is skipped, and so is a CHEQN holding
    // letters.
    if (!isAllDigits(cheque) || contaCaixa(r.text(QStringLiteral("BALCO"))))
        return;
    // Agency and account are reduced to digits before their fixed widths; the cheque goes with its
    // check digit appended, in twenty places.
    out.write(paymentHead(run, QStringLiteral("605"), r)
                  .code(r.text(QStringLiteral("BANCO")), 4)
                  .code(SoNumeros(r.text(QStringLiteral("AGENCIA"))), 6)
                  .code(SoNumeros(r.text(QStringLiteral("CONTAC"))), 10)
                  .text(chequeComDigito(cheque), 20)
                  .plain(competenciaMovimento(r))
                  .date(r.date(QStringLiteral("DTLAN")))
                  .amount(r.amount(QStringLiteral("VALOR")))
                  .plain(QStringLiteral("1")));
    missingSupplier(r, out);
}

void writeCommitments(RunContext& run) {
    // Each row goes to writeCommitment; the whole row decides its record and its errors.
    run.writeFile(runFile(QStringLiteral("NE"), kDcd, QStringLiteral("601. NOTAS DE EMPENHO"),
                          commitmentsSql(run),
                          [&run](const Row& r, FileWriter& out) { writeCommitment(run, r, out); }));
}

void writeLiquidations(RunContext& run) {
    // The expense orderer is read once per file: the rows cannot change it.
    const Gestor ordenador = gestorDoTipo(run, kOrdenadorDespesa);
    run.writeFile(runFile(
        QStringLiteral("LQ"), kDcd, QStringLiteral("612. LIQUIDAÇÕES"), liquidationsSql(run),
        [&](const Row& r, FileWriter& out) { writeLiquidation(run, ordenador, r, out); }));
}

void writeInvoices(RunContext& run) {
    // NF and IF read the same invoices through invoicesWhere, one line per invoice for NF and one
    // per item for IF.
    run.writeFile(runFile(QStringLiteral("NF"), kDcd, QStringLiteral("602. NOTAS FISCAIS"),
                          invoicesSql(run),
                          [&run](const Row& r, FileWriter& out) { writeInvoice(run, r, out); }));
}

void writeInvoiceItems(RunContext& run) {
    run.writeFile(
        runFile(QStringLiteral("IF"), kDcd, QStringLiteral("603. ITENS DAS NOTAS FISCAIS "),
                invoiceItemsSql(run),
                [&run](const Row& r, FileWriter& out) { writeInvoiceItem(run, r, out); }));
}

void writePaymentOrders(RunContext& run) {
    // Read once before the rows, as LQ does, and captured by reference in the lambda.
    const Gestor ordenador = gestorDoTipo(run, kOrdenadorDespesa);
    run.writeFile(runFile(QStringLiteral("NP"), kDcd, QStringLiteral("604. NOTAS DE PAGAMENTOS"),
                          paymentOrdersSql(run), [&](const Row& r, FileWriter& out) {
                              writePaymentOrder(run, ordenador, r, out);
                          }));
}

void writePayrollPayments(RunContext& run) {
    run.writeFile(
        runFile(QStringLiteral("PF"), kDcd, QStringLiteral("613. NOTAS DE PAGAMENTOS DAS FOLHAS"),
                payrollPaymentsSql(run),
                [&run](const Row& r, FileWriter& out) { writePayrollPayment(run, r, out); }));
}

void writeCheques(RunContext& run) {
    // Rows writeCheque skips leave no line in CP, so its count may be below the statement's.
    run.writeFile(runFile(QStringLiteral("CP"), kDcd,
                          QStringLiteral("605. CHEQUES DAS NOTAS DE PAGAMENTOS"), chequesSql(run),
                          [&run](const Row& r, FileWriter& out) { writeCheque(run, r, out); }));
}

} // namespace

// NE, LQ, NF, IF, NP, PF, CP: commitments, liquidations, invoices and their
// items, payment orders, payroll payment orders and cheques of the month.
FileGroup expenseDocumentGroup() {
    // Every file of the group is written on every run: no entry carries a condition, unlike the
    // credit group.
    return {.list = {{writeCommitments},
                     {writeLiquidations},
                     {writeInvoices},
                     {writeInvoiceItems},
                     {writePaymentOrders},
                     {writePayrollPayments},
                     {writeCheques}}};
}

// The group's entry point: writeGroup writes the seven files through the run.
void DOCUMENTOS_DESPESA(RunContext& run) {
    writeGroup(expenseDocumentGroup(), run);
}

} // namespace kavra
