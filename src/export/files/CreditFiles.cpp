#include "data/OrganFilter.h"
#include "export/RecordHelpers.h"
#include "export/files/FileGroups.h"
#include "export/files/GroupRecord.h"

namespace kavra {

namespace {

const QString kCrd = QStringLiteral(".CRD");

// The month's allocation changes (S) whose decree (C) is registered, on the
// fichas (I) of the municipality's entities (Z). Rows of one day come by
// decree and ficha, so the numbering within the day is the same at every run.
Sql changesSql(const RunContext& run, const QString& columns, const QString& conditions) {
    return Sql(QStringLiteral(
                   "SELECT S.DTLAN, Z.CODIGO_ORG, Z.EMPRESA, I.FUNCAO, I.SUBFUNCAO, I.PROGRAMA,"
                   " SUBSTRING(I.PROJATIV FROM 1 FOR 1) AS PROJTIP,"
                   " SUBSTRING(I.PROJATIV FROM 2 FOR 3) AS PROJATIV, I.ACAO, I.CATEC, ") +
               columns +
               QStringLiteral(" FROM DESALD S INNER JOIN CADDECRETO C ON S.DECRETO = C.DECRETO"
                              " INNER JOIN DESDIS I ON I.FICHA = S.FICHA") +
               OrganFilter::joins(QStringLiteral("I.EMPRESA"), QStringLiteral("Z")) +
               QStringLiteral(" WHERE S.DTLAN BETWEEN ")) +
           run.firstDayParam() + QStringLiteral(" AND ") + run.lastDayParam() +
           QStringLiteral(" AND ") + run.organCondition() + QStringLiteral(" AND ") + conditions +
           QStringLiteral(" ORDER BY S.DTLAN, S.DECRETO, Z.EMPRESA, S.FICHA, S.IE, S.VALOR");
}

const QString kCompetence =
    QStringLiteral("EXTRACT(YEAR FROM S.DTLAN) AS ANO, EXTRACT(MONTH FROM S.DTLAN) AS MES");

// Numbers the rows of one posting date: 1 for a file's first row and for each
// new date, one more for each further row of the same date.
class DaySequence {
public:
    int next(const QDate& day) {
        const QString formatted = FormataData(day);
        m_number = (m_number > 0 && formatted == m_previous) ? m_number + 1 : 1;
        m_previous = formatted;
        return m_number;
    }

private:
    QString m_previous;
    int m_number = 0;
};

// Fields 1 to 14 of every credit record: head, posting date, number within
// the date and the allocation.
Record changeHead(const RunContext& run, const QString& type, const Row& r, DaySequence& sequence) {
    const QDate day = r.date(QStringLiteral("DTLAN"));
    Record rec = registryHead(run, type);
    rec.date(day).plain(QString::number(sequence.next(day)));
    return allocationFields(rec, r);
}

// "LEI/yy" of the decree's law: CA and RT must name a law the same way.
QString lawNumber(const Row& r) {
    return r.text(QStringLiteral("LEI")) + QLatin1Char('/') +
           FormataAno(r.date(QStringLiteral("DTLEI")));
}

// CA's fields 18 to 23: the kind of credit, and the source that funds it with
// its amount in the source's place. A change of another kind (a reallocation
// received) names no source and funds nothing; it never borrows the code of
// the record before it.
void creditFunding(Record& rec, const Row& r) {
    QString kind =
        r.amount(QStringLiteral("DOTAC")) == 0 ? QStringLiteral("E") : QStringLiteral("S");
    if (r.text(QStringLiteral("CREDITO")).trimmed() == QLatin1String("EX"))
        kind = QStringLiteral("X");

    double amounts[4] = {0, 0, 0, 0}; // sources S, E, O, A
    QString source;
    const double valor = r.amount(QStringLiteral("VALOR"));
    switch (r.value(QStringLiteral("IE")).toInt()) {
    case 3:
    case 5:
        source = QStringLiteral("S");
        amounts[0] = valor;
        break;
    case 2:
        source = QStringLiteral("E");
        amounts[1] = valor;
        break;
    case 4:
        source = QStringLiteral("O");
        amounts[2] = valor;
        break;
    case 1:
        source = QStringLiteral("A");
        amounts[3] = valor;
        break;
    default:
        break;
    }
    rec.text(kind, 1).text(source, 1);
    for (double amount : amounts)
        rec.amount(amount);
}

void writeCreditsOpened(RunContext& run) {
    DaySequence caSequence;
    run.writeFile(runFile(
        QStringLiteral("CA"), kCrd, QStringLiteral("701. ABERTURA DE CRÉDITO ADICIONAIS "),
        changesSql(run,
                   kCompetence + QStringLiteral(", C.LEI, C.DTLEI, C.DECRETO, I.DOTAC,"
                                                " I.CREDITO, S.IE, S.VALOR"),
                   QStringLiteral("(S.VALOR > 0)")),
        [&run, &caSequence](const Row& r, FileWriter& out) {
            Record rec = changeHead(run, QStringLiteral("701"), r, caSequence);
            rec.plain(competenciaMovimento(r))
                .text(lawNumber(r), 10)
                .text(r.text(QStringLiteral("DECRETO")) + QLatin1Char('/') +
                          FormataAno(r.date(QStringLiteral("DTLAN"))),
                      10);
            creditFunding(rec, r);
            out.write(rec);
        }));
}

void writeAnnulmentSources(RunContext& run) {
    // The annulled amounts are stored negative and written positive.
    DaySequence faSequence;
    run.writeFile(
        runFile(QStringLiteral("FA"), kCrd,
                QStringLiteral("702. FONTES PARA ABERTURA DE CRÉDITO POR ANULAÇÃO DE DOTAÇÃO"),
                changesSql(run, QStringLiteral("(S.VALOR*-1) AS VALOR"),
                           QStringLiteral("(S.IE = 1) AND (S.VALOR < 0)")),
                [&run, &faSequence](const Row& r, FileWriter& out) {
                    out.write(changeHead(run, QStringLiteral("702"), r, faSequence)
                                  .amount(r.amount(QStringLiteral("VALOR"))));
                }));
}

void writeReallocationsTaken(RunContext& run) {
    // What a reallocation takes goes out as stored, negative.
    DaySequence rtSequence;
    run.writeFile(
        runFile(QStringLiteral("RT"), kCrd,
                QStringLiteral("703. REMANEJAMENTO, TRANSPOSIÇÕES E TRANSFERÊNCIAS DE DOTAÇÕES"),
                changesSql(run, kCompetence + QStringLiteral(", C.LEI, C.DTLEI, S.VALOR"),
                           QStringLiteral("(S.IE = 8 OR S.IE = 9) AND (S.VALOR < 0)")),
                [&run, &rtSequence](const Row& r, FileWriter& out) {
                    out.write(changeHead(run, QStringLiteral("703"), r, rtSequence)
                                  .plain(competenciaMovimento(r))
                                  .text(lawNumber(r), 10)
                                  .text(QStringLiteral("R"), 1)
                                  .amount(r.amount(QStringLiteral("VALOR"))));
                }));
}

void writeReallocationsGiven(RunContext& run) {
    DaySequence dtSequence;
    run.writeFile(
        runFile(QStringLiteral("DT"), kCrd,
                QStringLiteral(
                    "704. DESTINAÇÃO DE REMANEJAMENTOS, TRANSPOSIÇÕES E TRANSFERÊNCIAS DE DOTAÇÃO"),
                changesSql(run, kCompetence + QStringLiteral(", S.VALOR"),
                           QStringLiteral("(S.IE = 8 OR S.IE = 9) AND (S.VALOR > 0)")),
                [&run, &dtSequence](const Row& r, FileWriter& out) {
                    out.write(changeHead(run, QStringLiteral("704"), r, dtSequence)
                                  .plain(competenciaMovimento(r))
                                  .amount(r.amount(QStringLiteral("VALOR"))));
                }));
}

} // namespace

// CA, FA, RT, DT: the credits opened in the month, the annulments that fund
// them, and the reallocations taken from and given to allocations.
FileGroup creditGroup() {
    const Condition townHallOrChamber = &ExportInputs::prefeituraOuCamara;
    return {.list = {{townHallOrChamber, writeCreditsOpened},
                     {townHallOrChamber, writeAnnulmentSources},
                     {writeReallocationsTaken},
                     {writeReallocationsGiven}}};
}

void CREDITOS_ADICIONAIS(RunContext& run) {
    writeGroup(creditGroup(), run);
}

} // namespace kavra
