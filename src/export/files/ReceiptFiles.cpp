#include "data/OrganFilter.h"
#include "export/RecordHelpers.h"
#include "export/files/Cheques.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"

namespace kavra {

namespace {

// "1, 2, ..., n": the grouping columns come first in every statement here,
// the summed amount last, so the groups are named by position.
QString firstColumns(int n) {
    QStringList positions;
    for (int i = 1; i <= n; ++i)
        positions << QString::number(i);
    return positions.join(QStringLiteral(", "));
}

// The entries of the month on budget ('N') or extra-budget ('S') fichas of the
// municipality's entities, receipts (sign ">") or annulments ("<"), summed by
// every column but the amount. Entries without an account (C) fall out.
Sql entries(const RunContext& run, const QStringList& columns, const QString& amount,
            const QString& payerJoins, const QString& extra, const QString& sign) {
    return Sql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
               QStringLiteral(", ") + amount +
               QStringLiteral(" FROM RECEIT A INNER JOIN RECDIS R ON R.FICHA = A.FICHA") +
               OrganFilter::joins(QStringLiteral("R.EMPRESA")) +
               QStringLiteral(" INNER JOIN DESCON C ON C.CONTA = A.CONTA") + payerJoins +
               QStringLiteral(" WHERE (R.EXTRA = '%1') AND (A.DTLAN BETWEEN ").arg(extra)) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(") AND (") + run.organCondition() +
           QStringLiteral(") AND (A.VAREC %1 0) GROUP BY ").arg(sign) +
           firstColumns(int(columns.size()));
}

const QString kReceiptAmount = QStringLiteral("SUM(A.VAREC) AS VAREC");
// Annulments are stored negative and written positive.
const QString kAnnulledAmount = QStringLiteral("COALESCE(SUM(A.VAREC)*-1,0) AS VAREC");

// The ficha's code: the revenue code, or the extra-budget item's court and ledger codes.
const QStringList kBudgetFicha{QStringLiteral("R.CODRE")};
const QStringList kExtraFicha{QStringLiteral("R.BALCO_TCE"), QStringLiteral("R.BALCO")};

QStringList entryColumns(const QStringList& fichaColumns) {
    return QStringList{QStringLiteral("E.CODIGO_ORG"), QStringLiteral("E.EMPRESA")} + fichaColumns +
           QStringList{QStringLiteral("A.NLANC"), QStringLiteral("A.DTLAN"),
                       QStringLiteral("A.HISTO"), QStringLiteral("A.DTREC")};
}

Sql budgetReceipts(const RunContext& run) {
    return entries(run,
                   entryColumns(kBudgetFicha) +
                       QStringList{QStringLiteral("C.BANCO"), QStringLiteral("C.AGENCIA"),
                                   QStringLiteral("C.CONTAC"), QStringLiteral("C.BALCO"),
                                   QStringLiteral("A.CHEQUE"), QStringLiteral("F.INSMF"),
                                   QStringLiteral("F.NOME")},
                   kReceiptAmount, QStringLiteral(" LEFT JOIN DESFOR F ON F.CODIF = A.CODIF"),
                   QStringLiteral("N"), QStringLiteral(">"));
}

// The supplier of the linked commitment (G) is written in place of the entry's
// own payer (F), document and name together: a supplier without a document
// must not lend its name to the payer's document.
Sql extraReceipts(const RunContext& run) {
    const QString person =
        QStringLiteral("CASE WHEN G.CODIF IS NULL THEN F.%1 ELSE G.%1 END AS %1");
    return entries(run,
                   entryColumns(kExtraFicha) +
                       QStringList{QStringLiteral("C.BANCO"), QStringLiteral("C.AGENCIA"),
                                   QStringLiteral("C.CONTAC"),
                                   QStringLiteral("C.BALCO AS BALCO_CONTA"),
                                   QStringLiteral("A.CHEQUE"), person.arg(QStringLiteral("INSMF")),
                                   person.arg(QStringLiteral("NOME"))},
                   kReceiptAmount,
                   QStringLiteral(" LEFT JOIN DESFOR F ON F.CODIF = A.CODIF"
                                  " LEFT JOIN DESPES H ON H.PKEMP = A.PKEMP"
                                  " LEFT JOIN DESFOR G ON G.CODIF = H.CODIF"),
                   QStringLiteral("S"), QStringLiteral(">"));
}

Sql annulments(const RunContext& run, const QStringList& fichaColumns, const QString& extra) {
    return entries(run, entryColumns(fichaColumns), kAnnulledAmount, {}, extra,
                   QStringLiteral("<"));
}

// Fields 6 to 20 of TR and TX after their ficha code: what the receipt's account,
// cheque and payer make of it. `ledgerColumn` is the account's ledger code;
// an odd cheque goes out as stored (TR) or gives way to the entry number (TX).
void receiptFields(const RunContext& run, Record& rec, const Row& r, const QString& ledgerColumn,
                   bool entryNumberForOddCheque) {
    const QString nlanc = r.text(QStringLiteral("NLANC"));
    const bool cash = contaCaixa(r.text(ledgerColumn));
    // Stored text columns may carry padding; the cheque is judged without it.
    const QString cheque = r.text(QStringLiteral("CHEQUE")).trimmed();
    const bool validCheque = chequeValido(cheque);

    QString form = cash ? QStringLiteral("9") : QStringLiteral("2");
    QString chequeText = entryNumberForOddCheque ? nlanc : cheque;
    if (validCheque) {
        form = QStringLiteral("1");
        chequeText = chequeComDigito(cheque);
    }

    QString document = SoNumeros(r.text(QStringLiteral("INSMF")));
    const QString personType = document.size() == 11   ? QStringLiteral("2")
                               : document.size() == 14 ? QStringLiteral("1")
                                                       : QStringLiteral("7");
    if (document.isEmpty())
        document = QStringLiteral("LANCMENTO ") + nlanc;

    rec.text(nlanc, 8)
        .date(r.date(QStringLiteral("DTLAN")))
        .plain(competencia(run))
        .amount(r.amount(QStringLiteral("VAREC")))
        .text(r.text(QStringLiteral("HISTO")), 255)
        .text(personType, 1)
        .text(document, 25)
        .text(r.text(QStringLiteral("NOME")), 60)
        .code(cash ? QStringLiteral("9999") : r.text(QStringLiteral("BANCO")), 4)
        .text(r.text(QStringLiteral("AGENCIA")).trimmed(), 6)
        .code(SoNumeros(r.text(QStringLiteral("CONTAC"))), 10)
        .text(chequeText.trimmed(), 20)
        .date(r.date(QStringLiteral("DTREC")))
        .plain(form);
}

// Fields 7 to 13 of AT and AX after their ficha code.
void annulmentFields(const RunContext& run, Record& rec, const Row& r) {
    rec.text(r.text(QStringLiteral("NLANC")), 8)
        .date(r.date(QStringLiteral("DTLAN")))
        .date(r.date(QStringLiteral("DTREC")))
        .plain(competencia(run))
        .text(QStringLiteral("T"), 1)
        .amount(r.amount(QStringLiteral("VAREC")))
        .text(r.text(QStringLiteral("HISTO")), 255);
}

QString budgetCode(const Row& r) {
    return SoNumeros(r.text(QStringLiteral("CODRE"))) + QStringLiteral("00");
}

void writeBudgetReceipts(RunContext& run) {
    run.writeFile(runFile(QStringLiteral("TR"), QStringLiteral(".DCR"),
                          QStringLiteral("401. TALÕES DE RECEITAS ORÇAMENTÁRIAS"),
                          budgetReceipts(run), [&run](const Row& r, FileWriter& out) {
                              Record rec = entityHead(run, QStringLiteral("401"), r);
                              rec.text(budgetCode(r), 12);
                              receiptFields(run, rec, r, QStringLiteral("BALCO"), false);
                              out.write(rec);
                          }));
}

void writeBudgetAnnulments(RunContext& run) {
    run.writeFile(runFile(QStringLiteral("AT"), QStringLiteral(".DCR"),
                          QStringLiteral("402. ANULAÇÕES DE TALÕES DE RECEITAS ORÇAMENTÁRIAS"),
                          annulments(run, kBudgetFicha, QStringLiteral("N")),
                          [&run](const Row& r, FileWriter& out) {
                              Record rec = entityHead(run, QStringLiteral("402"), r);
                              rec.text(budgetCode(r), 12);
                              annulmentFields(run, rec, r);
                              out.write(rec);
                          }));
}

void writeExtraReceipts(RunContext& run) {
    run.writeFile(runFile(QStringLiteral("TX"), QStringLiteral(".DCR"),
                          QStringLiteral("403. TALÕES DE RECEITAS EXTRA-ORÇAMENTÁRIAS"),
                          extraReceipts(run), [&run](const Row& r, FileWriter& out) {
                              Record rec = entityHead(run, QStringLiteral("403"), r);
                              rec.plain(itemCode(r));
                              receiptFields(run, rec, r, QStringLiteral("BALCO_CONTA"), true);
                              out.write(rec);
                          }));
}

void writeExtraAnnulments(RunContext& run) {
    // The court code is cut to nine digits here, not padded as in TX.
    run.writeFile(runFile(
        QStringLiteral("AX"), QStringLiteral(".DCR"),
        QStringLiteral("404. ANULAÇÕES DE TALÕES DE RECEITAS EXTRA-ORÇAMENTÁRIAS"),
        annulments(run, kExtraFicha, QStringLiteral("S")), [&run](const Row& r, FileWriter& out) {
            Record rec = entityHead(run, QStringLiteral("404"), r);
            rec.digits(r.text(QStringLiteral("BALCO_TCE")), 9);
            annulmentFields(run, rec, r);
            out.write(rec);
        }));
}

} // namespace

// TR, AT, TX, AX: the month's revenue receipts and annulments, budget and
// extra-budget, of every entity of the municipality.
FileGroup receiptGroup() {
    return {.list = {{writeBudgetReceipts},
                     {writeBudgetAnnulments},
                     {writeExtraReceipts},
                     {writeExtraAnnulments}}};
}

void TALOES_RECEITA(RunContext& run) {
    writeGroup(receiptGroup(), run);
}

} // namespace kavra
