/*
 * Fills a freshly built Firebird database with a synthetic municipal year for the benchmarks and
 * reads back a profile of it. generateHostDatabase runs the build script, then runs Generator::run
 * inside one transaction and commits only if every step succeeds; a QString thrown by Inserter,
 * execute or count rolls it back. The row-by-row steps draw from the seeded m_rng, procurement and
 * budgetAndRegisters use seeds of their own, and the set-based steps derive rows from tables
 * already filled, so a given scale repeats the same draws. readYearProfile opens a file on its own
 * connection and counts rule-breaking rows and monthly payments.
 */
#include "HostDatabaseGenerator.h"

#include "data/Connection.h"
#include "data/VeltSettings.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariantList>
#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>

namespace kavra::bench {

namespace {

// Entity e's organ is kEntityOrgans[e - 1], and fichas cycle through the entities as 1 + c %
// kEntities.
constexpr int kEntities = 12; // entity 12 belongs to another municipality
// catec(0) to catec(79) are the economic codes written to TABCATEC.
constexpr int kCatecs = 80;
// Half the projects are numbered from 1001 and half from 2001; see projativ().
constexpr int kProjects = 60;
// Registered suppliers are CODIF 1 to 2000. Commitments also name CODIF 2001 to 2100, which DESFOR
// lacks, and taxpayers start at kFirstTaxpayer.
constexpr int kSuppliers = 2000;
// Commitments a month, in tenths of an average month: January's yearly
// estimates and the rush before the year closes.
constexpr int kMonthWeights[12] = {14, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 15};
// Lags are drawn by within(), which clips them at the year's last day.
constexpr int kDaysToLiquidate = 30; // at most, after the commitment
constexpr int kDaysToPay = 20;       // at most, after the liquidation
constexpr int kDaysToReverse = 10;   // reversals and annulments, after the last movement
// The organ of each entity; "02" is the town council's.
constexpr const char* kEntityOrgans[kEntities] = {"AA", "02", "03", "AA", "AA", "03",
                                                  "AA", "AA", "02", "02", "AA", "09"};

// Prepares one statement once and runs it on each call with positional binds. A failure is thrown
// as a QString, the type generateHostDatabase catches to roll back.
class Inserter {
public:
    Inserter(const QSqlDatabase& db, const QString& sql) : m_query(db) {
        if (!m_query.prepare(sql))
            throw m_query.lastError().text() + QStringLiteral(" in ") + sql;
    }
    // values[i] goes to placeholder i, so a call gives one value per '?' in order; an invalid
    // QVariant binds NULL.
    void operator()(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            throw m_query.lastError().text();
    }

private:
    QSqlQuery m_query;
};

// Zero-padded decimal at least width digits wide: code(7, 3) is 007, and wider values are not cut.
QString code(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The second part cycles through 1, 3 and 5, and the element advances every third index. catec(0)
// is 3.1.90.01.00 and catec(4) is 3.3.90.02.00; catec(0), catec(3) and catec(6) all start with
// 3.1.90.
QString catec(int i) {
    return QStringLiteral("3.%1.90.%2.00").arg(1 + (i % 3) * 2).arg(code(1 + i / 3, 2));
}

// i below 30 gives 1001 to 1030 and the rest give 2001 to 2030: projativ(45) is 2016.
QString projativ(int i) {
    return QString::number(i < kProjects / 2 ? 1001 + i : 2001 + i - kProjects / 2);
}

// A person's document with its two check digits, as it is typed: 000.000.000-00.
QString cpf(int base) {
    // The base is cut to nine digits. Each check digit weights the digits before it from length +
    // 1 down to 2 and takes sum * 10 mod 11 mod 10. For base 1, 000000001 gives sum 2 and digit 9;
    // then 0000000019 gives 3 + 18 = 21 and digit 1, so the result is 000.000.001-91.
    QString digits = code(base % 1000000000, 9);
    for (int length = 9; length < 11; ++length) {
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += digits[i].digitValue() * (length + 1 - i);
        digits += QString::number(sum * 10 % 11 % 10);
    }
    return QStringLiteral("%1.%2.%3-%4")
        .arg(digits.mid(0, 3), digits.mid(3, 3), digits.mid(6, 3), digits.mid(9));
}

// Writes the year's rows through m_db. Each step reads m_scale, the shared m_rng and the counts
// that earlier steps left in m_counts.
class Generator {
public:
    Generator(const QSqlDatabase& db, int scale) : m_db(db), m_scale(scale) {}

    // The order matters. budget() sets budgetFichas before changes() and expenses() draw fichas.
    // revenue() needs the final commitment count, and it makes the revenue fichas and receipts
    // that expenseDocumentsII() and creditsAndOtherMonthly() use. The suppliers' documents from
    // expenseDocuments() feed the works in contractsWorksAssets(). Only budget, changes, expenses
    // and revenue draw from m_rng, so a later step can change without moving those rows.
    GeneratedCounts run() {
        registries();
        budget();
        changes();
        expenses();
        expenseDocuments();
        revenue();
        expenseDocumentsII();
        creditsAndOtherMonthly();
        contractsWorksAssets();
        procurement();
        budgetAndRegisters();
        return m_counts;
    }

private:
    // A draw in [0, n); n must be positive.
    int pick(int n) { return int(m_rng() % unsigned(n)); }
    // Whole cents from 0.01 up to maxUnits: cents(20000) lies between 0.01 and 20000.00.
    double cents(int maxUnits) { return double(1 + pick(maxUnits * 100)) / 100.0; }
    // pick(365) covers every day of the year, which has 365 days.
    QDate day() { return QDate(2011, 1, 1).addDays(pick(365)); }
    // A day up to `days` after `from`, in the year.
    QDate within(const QDate& from, int days) {
        // The days left until the year's last day bound the draw: with 5 left and days 30, the
        // result is 0 to 5 days after from.
        const int left = int(from.daysTo(QDate(2011, 12, 31)));
        return from.addDays(pick(std::min(days, left) + 1));
    }
    QDate commitmentDay() {
        // The weights sum to 129, and the loop subtracts month weights until the draw falls inside
        // one. A draw of 20 passes January's 14 and lands in February with 6 left, so January gets
        // 14 draws in 129 and December 15.
        int weight = pick(std::accumulate(std::begin(kMonthWeights), std::end(kMonthWeights), 0));
        int month = 0;
        while (weight >= kMonthWeights[month])
            weight -= kMonthWeights[month++];
        const QDate first(2011, month + 1, 1);
        // Any day of the chosen month, with the month's length taken from QDate.
        return first.addDays(pick(first.daysInMonth()));
    }
    // Amounts are kept as integer cents and turned into money only when written.
    static double money(int cents) { return double(cents) / 100.0; }
    // Needs budget() to have run: budgetFichas is 0 before it, and pick needs a positive range.
    int budgetFicha() { return 1 + pick(m_counts.budgetFichas); }

    // Organs, entities, suppliers, economic codes and projects, with no random draws.
    void registries() {
        Inserter organ(
            m_db,
            QStringLiteral("INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, NOME_ORG)"
                           " VALUES (?, ?, ?)"));
        // Organs AA, 02 and 03 belong to municipality 35 and 09 to 99, so only entity 12 falls
        // outside 35.
        organ({QStringLiteral("AA"), 35, QStringLiteral("PREFEITURA")});
        organ({QStringLiteral("02"), 35, QStringLiteral("CAMARA")});
        organ({QStringLiteral("03"), 35, QStringLiteral("AUTARQUIA")});
        organ({QStringLiteral("09"), 99, QStringLiteral("CONSORCIO")});
        Inserter entity(
            m_db,
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (?, ?, ?)"));
        for (int e = 1; e <= kEntities; ++e)
            entity({e, QStringLiteral("ENTIDADE %1").arg(e), QLatin1String(kEntityOrgans[e - 1])});
        Inserter supplier(m_db, QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (?, ?)"));
        for (int s = 1; s <= kSuppliers; ++s)
            supplier({s, QStringLiteral("FORNECEDOR %1").arg(s)});
        Inserter economic(m_db, QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES (?, ?)"));
        for (int c = 0; c < kCatecs; ++c)
            economic({catec(c), QStringLiteral("ELEMENTO %1").arg(c)});
        Inserter project(m_db, QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV) VALUES (?)"));
        for (int p = 0; p < kProjects; ++p)
            project({projativ(p)});
    }

    // 3,600 classifications a scale step, 300 per entity; every tenth one has a
    // second ficha, and kFichasOutsideTable fichas a scale step carry an
    // economic code the table lacks.
    void budget() {
        Inserter ficha(
            m_db, QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO,"
                                 " PROGRAMA, PROJATIV, ACAO, CATEC, DOTAC, BALCO_TCE, EXP_TCE)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // At scale 1 there are 3,600 classifications and 3,960 fichas.
        const int classes = 3600 * m_scale;
        const int fichas = classes + classes / 10;
        // Splits the fichas into kFichasOutsideTable * m_scale stretches of this length; the ficha
        // halfway into each stretch gets the unknown code.
        const int outsideTableEvery = fichas / (kFichasOutsideTable * m_scale);
        for (int f = 1; f <= fichas; ++f) {
            // Fichas past classes are second fichas of every tenth classification. At scale 1,
            // ficha 3601 reuses classification 0, 3602 reuses 10, and 3960 reuses 3590.
            const int c = f <= classes ? f - 1 : (f - classes - 1) * 10;
            // c = (e - 1) + 12u, so e and u identify c; entity e gets u from 0 to 300 * scale - 1.
            const int e = 1 + c % kEntities;
            const int u = c / kEntities;
            // Halfway through each stretch: entities 3 and 9, of the municipality.
            const bool unknownCode = f % outsideTableEvery == outsideTableEvery / 2;
            // CATEC fixes u mod 80 and PROJATIV fixes (u / 80) mod 60, together u mod 4800, while
            // PROGRAMA is 1 + u / 4800. So each (entity, u) is a distinct classification, and each
            // second ficha repeats one exactly. DOTAC runs from 0.00 to 49999.99; both TCE columns
            // are NULL.
            ficha({f, e, QStringLiteral("N"), code(1 + u % 28, 2), code(100 + u % 400, 3),
                   code(1 + u / (kCatecs * kProjects), 4), projativ((u / kCatecs) % kProjects),
                   code(1 + u % 700, 4),
                   unknownCode ? QStringLiteral("9.9.99.99.99") : catec(u % kCatecs),
                   double(pick(5000000)) / 100.0, QVariant(), QVariant()});
        }
        // Set before the extra fichas are written, so budgetFicha() never draws one of them.
        m_counts.budgetFichas = fichas;
        // Extra-budget items after the budget fichas.
        for (int x = 0; x < 40; ++x)
            ficha({fichas + 1 + x, 1 + x % kEntities, QStringLiteral("S"), QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant(), 0.0,
                   QStringLiteral("2.1.%1.0000").arg(code(x % 25, 4)), QStringLiteral("S")});
    }

    // 20,000 budget changes per scale step, on budget fichas only.
    void changes() {
        Inserter change(
            m_db,
            QStringLiteral("INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (?, ?, ?, ?)"));
        // IE 8 and 9 mark the added and subtracted changes, which the balance keeps apart from the
        // others.
        static const int kinds[] = {1, 2, 3, 4, 5, 8, 9};
        const int n = 20000 * m_scale;
        for (int i = 0; i < n; ++i) {
            const double value = cents(20000);
            // Seven in ten are positive. A braced list is evaluated left to right, so after the
            // value the draws come in a fixed order: ficha, day, kind, sign.
            change({budgetFicha(), day(), kinds[pick(7)], pick(10) < 7 ? value : -value});
        }
        m_counts.changes = n;
    }

    // A commitment's year: committed on a day of its month, liquidated within
    // a month, paid within three weeks of that, the part never liquidated
    // annulled after its last movement. Every lag ends by 31 December, so
    // nothing is pushed into the next year.
    void expenses() {
        Inserter commitment(
            m_db, QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM,"
                                 " PKEMPA) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        Inserter liquidation(m_db,
                             QStringLiteral("INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE,"
                                            " VADEM) VALUES (?, ?, ?, ?, ?)"));
        Inserter payment(
            m_db,
            QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (?, ?, ?, ?)"));
        // 80,000 commitments per scale step, not counting annulments.
        constexpr int commitmentsPerScale = 80000;
        const int commitments = commitmentsPerScale * m_scale;
        // In each stretch of this many commitments, the middle one names an unknown supplier,
        // which gives kCommitmentsWithUnknownSupplier per scale step.
        const int unknownSupplierEvery = commitmentsPerScale / kCommitmentsWithUnknownSupplier;
        const int extraFichas = 40;
        int pk = 0;
        for (int i = 0; i < commitments; ++i) {
            const int pkemp = ++pk;
            // Four in a hundred go to one of the 40 extra-budget fichas, which are numbered after
            // the budget fichas.
            const bool extra = pick(100) < 4;
            const int fichaNumber =
                extra ? m_counts.budgetFichas + 1 + pick(extraFichas) : budgetFicha();
            // Unknown suppliers run from 2001 to 2100, advancing by stretch.
            const int supplier = i % unknownSupplierEvery == unknownSupplierEvery / 2
                                     ? kSuppliers + 1 + (i / unknownSupplierEvery) % 100
                                     : 1 + pick(kSuppliers);
            const QDate date = commitmentDay();
            // In cents, so that what is liquidated and what is annulled add up to
            // the commitment exactly.
            const int amount = 1 + pick(500000);
            // One in eight is half annulled: amount 1001 gives annulled 500 and liquidable 501,
            // which add back to 1001 exactly.
            const int annulled = pick(8) == 0 ? amount / 2 : 0;
            const int liquidable = amount - annulled;
            commitment({pkemp, i + 1, date, fichaNumber, supplier, money(amount), QVariant()});
            ++m_counts.commitments;
            // An annulment takes the next key at once, so each annulment's key follows its
            // commitment's, and pk ends as the count of both.
            const int annulment = annulled > 0 ? ++pk : 0;
            QDate last = date;
            // Seven in eight are liquidated, for the part not annulled.
            if (pick(8) < 7) { // liquidated, sometimes reversed
                const QDate liquidated = within(date, kDaysToLiquidate);
                liquidation({pkemp, 1, QVariant(), liquidated, money(liquidable)});
                ++m_counts.liquidations;
                last = liquidated;
                // One liquidation in sixteen is reversed by NUMSUB 2 pointing at NUMSUB 1, and
                // such a commitment is then never paid.
                if (pick(16) == 0) {
                    last = within(liquidated, kDaysToReverse);
                    liquidation({pkemp, 2, 1, last, -money(liquidable)});
                    ++m_counts.liquidations;
                } else if (pick(8) < 6) { // paid, sometimes reversed
                    const QDate paid = within(liquidated, kDaysToPay);
                    payment({pkemp, 1, paid, money(liquidable)});
                    ++m_counts.payments;
                    last = paid;
                    if (pick(25) == 0) {
                        last = within(paid, kDaysToReverse);
                        payment({pkemp, 2, last, -money(liquidable)});
                        ++m_counts.payments;
                    }
                }
            }
            if (annulment != 0) {
                // The annulment keeps the commitment's number, ficha and supplier, points back to
                // it through PKEMPA, and is dated up to ten days after the last movement.
                commitment({annulment, i + 1, within(last, kDaysToReverse), fichaNumber, supplier,
                            -money(annulled), pkemp});
                ++m_counts.commitments;
            }
        }
    }

    // What the expense document files read besides the movements: the
    // commitments' classification, kind and payroll type, the suppliers'
    // documents, invoices and items, and an allocation with a cheque for every
    // payment. Set-based, from the rows already made, so the random sequence
    // of the movements stays as it was.
    void expenseDocuments() {
        Inserter payroll(m_db,
                         QStringLiteral("INSERT INTO KAVRA_FOLHA (CATEC, TIPO) VALUES (?, ?)"));
        // KAVRA_FOLHA lists the payroll economic codes; catec(0) appears with two types.
        payroll({catec(0), QStringLiteral("AN")}); // codes 3.1.90.xx: every third one
        payroll({catec(0), QStringLiteral("AD")});
        payroll({catec(3), QStringLiteral("AN")});
        payroll({catec(6), QStringLiteral("IN")});
        Inserter manager(m_db, QStringLiteral("INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, NOME,"
                                              " TIPO) VALUES (?, ?, ?, ?, ?)"));
        // Manager code 1. contractsWorksAssets adds code 2, procurement code 3, and
        // budgetAndRegisters codes 12 to 22 plus 34, 38 and 42.
        manager({1, 1, QStringLiteral("111.444.777-35"), QStringLiteral("ORDENADOR"),
                 QStringLiteral("1")});
        Inserter account(m_db, QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA,"
                                              " CONTAC, BALCO) VALUES (?, ?, ?, ?, ?, ?)"));
        // Account numbers are entity * 10 plus a suffix: 1 for the bank and 2 for the cash.
        // receiptParties adds 5 and 6.
        for (int e = 1; e <= kEntities; ++e) {
            account({e * 10 + 1, e, QStringLiteral("001"), QStringLiteral("1234-5"),
                     QStringLiteral("%1.001-0").arg(e), QStringLiteral("311201")});
            account({e * 10 + 2, e, QStringLiteral("000"), QVariant(), QVariant(),
                     QStringLiteral("311101")}); // the cash
        }
        // Statement order matters. DESPES gets its CATEC before KAVRA_TIPOFOLHA is set from it,
        // invoices exist before the items that require one, the first allocation rows exist before
        // the withheld rows copied from them, and SUBORD reads every allocation. The supplier
        // update reaches only CODIF 1 to 2000, the rows that exist at this point. Allocation ids
        // end in 1 or 2, so the withheld rows' id + 5 cannot collide with them.
        for (const char* sql : {
                 // Documents: persons (11 digits) every third supplier, none every
                 // 200th; the kind is left empty for every fifth.
                 "UPDATE DESFOR SET INSMF = CASE WHEN MOD(CODIF, 200) = 0 THEN NULL"
                 " WHEN MOD(CODIF, 3) = 0 THEN LPAD(CAST(CODIF AS VARCHAR(11)), 11, '0')"
                 " ELSE LPAD(CAST(CODIF AS VARCHAR(14)), 10, '0') || '0001' END,"
                 " TIPO_EMPRESA = CASE WHEN MOD(CODIF, 5) = 0 THEN NULL"
                 " WHEN MOD(CODIF, 3) = 0 THEN '2' ELSE '1' END,"
                 " ENDER = 'RUA ' || CODIF, CEP = '13480000', CEPCI = 'CIDADE', UF = 'SP'",
                 "UPDATE DESPES P SET CATEC = (SELECT D.CATEC FROM DESDIS D WHERE D.FICHA = "
                 "P.FICHA),"
                 " TPEM = CASE MOD(PKEMP, 10) WHEN 0 THEN 'GL' WHEN 1 THEN 'ES' ELSE 'OR' END,"
                 " PRODU = 'AQUISICAO DE MATERIAIS E SERVICOS - EMPENHO ' || PKEMP,"
                 " LICIT = CASE MOD(PKEMP, 9) WHEN 0 THEN 'DISPENSA' WHEN 1 THEN 'INEXIGIBILIDADE'"
                 " WHEN 2 THEN 'CONVITE' END",
                 "UPDATE DESPES P SET KAVRA_TIPOFOLHA = IIF(MOD(PKEMP, 7) = 0, 'AD', 'AN')"
                 " WHERE EXISTS (SELECT 1 FROM KAVRA_FOLHA F WHERE F.CATEC = P.CATEC)",
                 // An invoice per liquidation, two for every fourth commitment.
                 "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE_SELO, DTLAN, VALOR)"
                 " SELECT L.PKEMP, 1, 'NF ' || L.PKEMP, '1', L.DATAE,"
                 " IIF(MOD(L.PKEMP, 4) = 0, ROUND(L.VADEM * 0.6, 2), L.VADEM)"
                 " FROM DESLIQ L WHERE L.VADEM > 0",
                 "INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, SERIE_SELO, DTLAN, VALOR)"
                 " SELECT L.PKEMP, 1, 'NF ' || L.PKEMP || '-2', '1', L.DATAE,"
                 " L.VADEM - ROUND(L.VADEM * 0.6, 2) FROM DESLIQ L"
                 " WHERE L.VADEM > 0 AND MOD(L.PKEMP, 4) = 0",
                 // One or two items for every commitment with an invoice.
                 "INSERT INTO DESPESITEM (PKEMP, ITEM, DESCR, UND, QTD, VLUNIT, VLTOTAL)"
                 " SELECT P.PKEMP, K.N, 'ITEM ' || K.N || ' DO EMPENHO ' || P.PKEMP, 'UN', 10,"
                 " ROUND(P.VADEM / (10 * (1 + MOD(P.PKEMP, 2))), 2),"
                 " ROUND(P.VADEM / (1 + MOD(P.PKEMP, 2)), 2)"
                 " FROM DESPES P CROSS JOIN (SELECT 1 AS N FROM RDB$DATABASE"
                 " UNION ALL SELECT 2 FROM RDB$DATABASE) K"
                 " WHERE K.N <= 1 + MOD(P.PKEMP, 2)"
                 " AND EXISTS (SELECT 1 FROM NOTA T WHERE T.PKEMP = P.PKEMP)",
                 // Every payment has its order and allocation: a cheque mostly, a
                 // transfer (no cheque) every tenth, a document that is not a
                 // number every fiftieth, the cash every twentieth; every sixth
                 // has a part withheld.
                 "INSERT INTO ORDPAG (ORDPG, DTPAG, COMP)"
                 " SELECT PKEMP * 10 + NUMSUB, DTPAG, 'S' FROM DESSUB",
                 "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, "
                 "VALOR)"
                 " SELECT S.PKEMP * 10 + S.NUMSUB, S.PKEMP * 10 + S.NUMSUB, S.PKEMP, S.NUMSUB,"
                 " S.DTPAG, D.EMPRESA * 10 + IIF(MOD(S.PKEMP, 20) = 0, 2, 1),"
                 " CASE WHEN MOD(S.PKEMP, 20) = 0 THEN NULL WHEN MOD(S.PKEMP, 10) = 3 THEN ''"
                 " WHEN MOD(S.PKEMP, 50) = 7 THEN 'TED-' || S.PKEMP"
                 " ELSE CAST(100000 + S.PKEMP AS VARCHAR(20)) END,"
                 " IIF(MOD(S.PKEMP, 6) = 0, ROUND(S.VADEM * 0.9, 2), S.VADEM)"
                 " FROM DESSUB S INNER JOIN DESPES P ON P.PKEMP = S.PKEMP"
                 " INNER JOIN DESDIS D ON D.FICHA = P.FICHA",
                 "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, "
                 "VALOR)"
                 " SELECT ID + 5, ORDPG, PKEMP, NUMSUB, DTLAN, CONTA, 'DESCONTO',"
                 " (SELECT S.VADEM FROM DESSUB S WHERE S.PKEMP = R.PKEMP AND S.NUMSUB = R.NUMSUB)"
                 " - VALOR FROM RATEIO_PAGAMENTO R WHERE MOD(PKEMP, 6) = 0",
                 "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG)"
                 " SELECT DISTINCT PKEMP, NUMSUB, ORDPG FROM RATEIO_PAGAMENTO",
             })
            execute(QString::fromLatin1(sql));
        // Rows made set-based are counted back from their tables.
        m_counts.invoices = count(QStringLiteral("NOTA"));
        m_counts.invoiceItems = count(QStringLiteral("DESPESITEM"));
        m_counts.allocations = count(QStringLiteral("RATEIO_PAGAMENTO"));
    }

    // What the credit files and CF, DA, VI read. Set-based, after every other
    // table, so nothing made before changes.
    void creditsAndOtherMonthly() {
        // The first extra-budget expense ficha; the variations land on ficha extraFicha + PKEMP
        // mod 40, one of the 40. The digit PKEMP / 50 mod 10 picks the kind: 0 to 3 a debit, 4 and
        // 5 a credit, 6 a negative debit, 7 a negative half credit, 8 both negative, 9 neither.
        const QString extraFicha = QString::number(m_counts.budgetFichas + 1);
        // DECRETO numbers a posting day as (month - 1) * 31 + day, so day 5 of the third month is
        // 67; multiples of 50 stay out of CADDECRETO. BALCO has to be set before the CONDIA
        // inserts read it: BALCO_TCE 2.1.0012.0000 yields 210012. RECEIT already exists from
        // revenue(), so the receipts get their bank side.
        for (const char* sql : {
                 // A decree a posting day; every fiftieth never registered,
                 // every tenth law without a date.
                 "UPDATE DESALD SET DECRETO = (EXTRACT(MONTH FROM DTLAN) - 1) * 31"
                 " + EXTRACT(DAY FROM DTLAN)",
                 "INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI)"
                 " SELECT DISTINCT DECRETO, '1.' || (200 + MOD(DECRETO, 40)),"
                 " IIF(MOD(DECRETO, 10) = 0, NULL, DATE '2010-12-15') FROM DESALD"
                 " WHERE MOD(DECRETO, 50) <> 0",
                 // About 125 agreements over the year with suppliers, with their bank data.
                 "UPDATE DESFOR SET BANCO = '00' || MOD(CODIF, 7),"
                 " AGENC = (1000 + MOD(CODIF, 900)) || '-' || MOD(CODIF, 10),"
                 " CONTA = CODIF || '.' || MOD(CODIF, 97) || '-' || MOD(CODIF, 9)"
                 " WHERE MOD(CODIF, 16) = 0 AND CODIF <= 2000",
                 "INSERT INTO CADCONV (CONVENIO, NUMCONV, CODIF, DATA, ESPECIF, DTPUB, DTVENC, "
                 "VALOR)"
                 " SELECT 1000 + CODIF / 16, (CODIF / 16) || '/2011', CODIF,"
                 " DATEADD(MOD(CODIF * 7, 365) DAY TO DATE '2011-01-01'),"
                 " 'CONVENIO PARA EXECUCAO DE PROGRAMA MUNICIPAL ' || CODIF,"
                 " DATEADD(MOD(CODIF * 7, 365) + 5 DAY TO DATE '2011-01-01'), DATE '2012-12-31',"
                 " CODIF * 37.5 FROM DESFOR WHERE MOD(CODIF, 16) = 0 AND CODIF <= 2000",
                 // A per-diem grant on every fiftieth liquidation.
                 "INSERT INTO KAVRA_DIARIA (PKEMP, NUMSUB, CPF, PORTARIA, DT_PORTARIA, MOTIVO, "
                 "CIDADE,"
                 " UF, DT_SAIDA, DT_CHEGADA, QTD, VLR_UNI, VLR_TOTAL)"
                 " SELECT L.PKEMP, L.NUMSUB, LPAD(CAST(L.PKEMP AS VARCHAR(11)), 11, '0'),"
                 " 'PORTARIA ' || L.PKEMP, L.DATAE, 'VIAGEM A SERVICO DO MUNICIPIO ' || L.PKEMP,"
                 " 'SAO PAULO', 'SP', L.DATAE, L.DATAE + 2, 2.5, ROUND(L.VADEM / 2.5, 2), L.VADEM"
                 " FROM DESLIQ L WHERE L.VADEM > 0 AND MOD(L.PKEMP, 50) = 0",
                 // The ledger: the extra-budget accounts of the expense fichas
                 // with their opening entries and the payments on them; the bank
                 // side of every payment and receipt (about 150,000 postings).
                 "UPDATE DESDIS SET BALCO = '21' || SUBSTRING(BALCO_TCE FROM 5 FOR 4)"
                 " WHERE EXTRA = 'S'",
                 "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI)"
                 " SELECT DATE '2011-01-01', EMPRESA, BALCO, 'CONTA ' || BALCO, 1, 0, 1000 + FICHA"
                 " FROM DESDIS WHERE EXTRA = 'S'",
                 "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI)"
                 " SELECT S.DTPAG, D.EMPRESA, D.BALCO, 'CONTA ' || D.BALCO, 0, S.VADEM, 0"
                 " FROM DESSUB S INNER JOIN DESPES P ON P.PKEMP = S.PKEMP"
                 " INNER JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EXTRA = 'S'",
                 "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI)"
                 " SELECT S.DTPAG, D.EMPRESA, '311201', 'BANCO', 0, 0, S.VADEM"
                 " FROM DESSUB S INNER JOIN DESPES P ON P.PKEMP = S.PKEMP"
                 " INNER JOIN DESDIS D ON D.FICHA = P.FICHA",
                 "INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI)"
                 " SELECT A.DTLAN, R.EMPRESA, '311201', 'BANCO', 0, A.VAREC, 0"
                 " FROM RECEIT A INNER JOIN RECDIS R ON R.FICHA = A.FICHA",
             })
            execute(QString::fromLatin1(sql));
        // About 1,000 variations (IE 10) a year on the extra-budget accounts:
        // debits and credits of either sign, a few with both, a few with neither.
        execute(
            QStringLiteral("INSERT INTO CONDIA (DATAE, EMPRESA, BALCO, TITCO, IE, DEBIT, CREDI)"
                           " SELECT S.DTPAG, D.EMPRESA, D.BALCO, 'CONTA ' || D.BALCO, 10,"
                           " CASE WHEN MOD(S.PKEMP / 50, 10) < 4 THEN S.VADEM"
                           " WHEN MOD(S.PKEMP / 50, 10) IN (6, 8) THEN -S.VADEM ELSE 0 END,"
                           " CASE WHEN MOD(S.PKEMP / 50, 10) IN (4, 5) THEN S.VADEM"
                           " WHEN MOD(S.PKEMP / 50, 10) IN (7, 8) THEN -S.VADEM / 2 ELSE 0 END"
                           " FROM DESSUB S INNER JOIN DESDIS D ON D.FICHA = %1 + MOD(S.PKEMP, 40)"
                           " WHERE S.NUMSUB = 1 AND MOD(S.PKEMP, 50) = 0")
                .arg(extraFicha));
    }

    // What CO, CT, OS and the asset files read, derived from the commitments
    // (set-based, last: no other table changes). A contract for every 50th
    // commitment, signed up to 19 days before it; every 250th builds works,
    // registered for the court in KAVRA_OBRA and rendered within four months.
    // An asset for every fifth commitment, a third of them incorporated in
    // earlier years (January carries those); revaluations, write-offs, and
    // every 400th incorporation stored twice.
    void contractsWorksAssets() {
        // Statement order matters: CADOBRA comes first, since contracts name the works and
        // KAVRA_OBRA joins both, and assets come before their movements. The incorporations are
        // copied while PT_MOVBEM holds only kind A rows, so the revaluations and write-offs added
        // last are never copied. Every 250th key is also a 50th, so each work has its contract;
        // PKEMPA IS NULL keeps annulments out. Revaluation R goes to keys divisible by 35,
        // write-off B to the other multiples of 45.
        for (const char* sql : {
                 "INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, INGRESSO, VINCULO, NOMEACAO, NOME,"
                 " TIPO) VALUES (2, 1, '529.982.247-25', 'C', 'E', 'PORT 11/09',"
                 " 'RESPONSAVEL PATRIMONIO', '2')",
                 "INSERT INTO CADOBRA (SEQUENCIAL, DESCRICAO, DATAINI, DATACON)"
                 " SELECT PKEMP, 'OBRA DO EMPENHO ' || PKEMP, DATAE,"
                 " IIF(MOD(PKEMP, 3) = 0, NULL, DATEADD(90 + MOD(PKEMP, 200) DAY TO DATAE))"
                 " FROM DESPES WHERE MOD(PKEMP, 250) = 0 AND PKEMPA IS NULL",
                 "INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, DTASSI, TIPOCO, VIGENI, VIGENF,"
                 " OBJETO, VALCON, NUMOBRA)"
                 " SELECT LPAD(CAST(P.PKEMP / 50 AS VARCHAR(10)), 4, '0') || '/2011', D.EMPRESA,"
                 " P.CODIF, DATEADD(-MOD(P.PKEMP, 20) DAY TO P.DATAE),"
                 " CASE WHEN MOD(P.PKEMP, 250) = 0 THEN 'O1' WHEN MOD(P.PKEMP, 7) = 0 THEN NULL"
                 " ELSE 'S1' END, P.DATAE, DATEADD(1 YEAR TO P.DATAE),"
                 " 'FORNECIMENTO DE MATERIAIS E PRESTACAO DE SERVICOS - EMPENHO ' || P.PKEMP,"
                 " ROUND(P.VADEM * 3, 2), IIF(MOD(P.PKEMP, 250) = 0, P.PKEMP, NULL)"
                 " FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
                 " WHERE MOD(P.PKEMP, 50) = 0 AND P.PKEMPA IS NULL",
                 "INSERT INTO KAVRA_OBRA (CODIGO_OBR, DATA_INI_OBR, TIPO_OBR, NUMERO_OBR,"
                 " UNI_ORCAMENTARIA_OBR, DESCRICAO_OBR, TIPO_EXEC_OBR, DATA_TERMINO_OBR, VALOR_OBR,"
                 " REGISTRO_OBR, REG_ENGENHEIRO_OBR, NOME_ENGENHEIRO_OBR, CPF_ENGENHEIRO_OBR,"
                 " DATA_INI_ENGENHEIRO_OBR, CNPJ_EMP_ENGENHEIRO_OBR, NOME_EMP_ENGENHEIRO_OBR,"
                 " REG_EMP_OBR, FONE_EMP_OBR, ENDERECO_EMP_OBR, CEP_EMP_OBR, CIDADE_EMP_OBR,"
                 " UF_EMP_OBR, ORGAO_OBR, DATA_PRESTACAO_OBR)"
                 " SELECT B.SEQUENCIAL / 250, B.DATAINI, IIF(MOD(B.SEQUENCIAL, 4) = 0, 'S', 'O'),"
                 " B.SEQUENCIAL / 250, C.EMPRESA, B.DESCRICAO || ' - EXECUCAO CONFORME PROJETO',"
                 " SUBSTRING('DIM' FROM 1 + MOD(B.SEQUENCIAL, 3) FOR 1), B.DATACON, C.VALCON,"
                 " 'ART ' || B.SEQUENCIAL, '5060' || MOD(B.SEQUENCIAL, 997), 'ENGENHEIRO '"
                 " || MOD(B.SEQUENCIAL, 40), LPAD(CAST(B.SEQUENCIAL AS VARCHAR(11)), 11, '0'),"
                 " B.DATAINI, F.INSMF, F.NOME, 'CREA ' || F.CODIF, '1934117788', F.ENDER, F.CEP,"
                 " F.CEPCI, F.UF, Z.CODIGO_ORG,"
                 " DATEADD(MOD(B.SEQUENCIAL, 120) DAY TO B.DATAINI)"
                 " FROM CADOBRA B INNER JOIN CONTRATOS C ON C.NUMOBRA = B.SEQUENCIAL"
                 " INNER JOIN TABEMPRESA Z ON Z.EMPRESA = C.EMPRESA"
                 " LEFT JOIN DESFOR F ON F.CODIF = C.CODIF",
                 "INSERT INTO PT_CADPAT (CODIGO_PAT, DISCR_PAT, CODIGO_TIP_PAT, EMPRESA_PAT,"
                 " NEMPG_PAT)"
                 " SELECT P.PKEMP, 'BEM PERMANENTE DO EMPENHO ' || P.PKEMP || ' - ' || "
                 "COALESCE(D.CATEC, ''),"
                 " 1 + MOD(P.PKEMP, 4), D.EMPRESA, P.NEMPG || '/2011'"
                 " FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
                 " WHERE MOD(P.PKEMP, 5) = 0 AND P.PKEMPA IS NULL",
                 "INSERT INTO PT_MOVBEM (CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV,"
                 " HISTORICO_MOV)"
                 " SELECT P.PKEMP, IIF(MOD(P.PKEMP, 3) = 0,"
                 " DATEADD(-1 - MOD(P.PKEMP, 1800) DAY TO DATE '2011-01-01'), P.DATAE), 'A',"
                 " P.VADEM, 'INCORPORACAO POR AQUISICAO - EMPENHO ' || P.NEMPG"
                 " FROM DESPES P INNER JOIN PT_CADPAT A ON A.CODIGO_PAT = P.PKEMP",
                 "INSERT INTO PT_MOVBEM (CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV,"
                 " HISTORICO_MOV)"
                 " SELECT CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV, HISTORICO_MOV"
                 " FROM PT_MOVBEM WHERE MOD(CODIGO_PAT_MOV, 400) = 0",
                 "INSERT INTO PT_MOVBEM (CODIGO_PAT_MOV, DATA_MOV, TIPO_MOV, VALOR_MOV,"
                 " HISTORICO_MOV)"
                 " SELECT CODIGO_PAT, DATEADD(MOD(CODIGO_PAT, 365) DAY TO DATE '2011-01-01'),"
                 " IIF(MOD(CODIGO_PAT, 35) = 0, 'R', 'B'), 10 + MOD(CODIGO_PAT, 5000),"
                 " IIF(MOD(CODIGO_PAT, 35) = 0, 'REAVALIACAO CONFORME LAUDO ', 'BAIXA POR"
                 " INSERVIBILIDADE - TERMO ') || CODIGO_PAT"
                 " FROM PT_CADPAT WHERE MOD(CODIGO_PAT, 35) = 0 OR MOD(CODIGO_PAT, 45) = 0",
             })
            execute(QString::fromLatin1(sql));
        // These counts are read back from the tables, since the rows were made set-based.
        m_counts.contracts = count(QStringLiteral("CONTRATOS"));
        m_counts.works = count(QStringLiteral("KAVRA_OBRA"));
        m_counts.assets = count(QStringLiteral("PT_CADPAT"));
        m_counts.assetMovements = count(QStringLiteral("PT_MOVBEM"));
    }

    // What the procurement files read: 3,000 processes a scale step over the
    // year (nine in ten adjudicated), each with two to five bidders quoting
    // one to eight catalogue items, one winning quotation per item charged to
    // a ficha of the municipality; 40 commissions of three to five members.
    // A random sequence of its own, after every other table, so nothing made
    // before changes. Suppliers get a CODTIP (empty every seventh).
    void procurement() {
        // Its own seed, so the draws here neither depend on m_rng's sequence nor change it.
        std::mt19937 rng{20110501};
        const auto draw = [&rng](int range) { return int(rng() % unsigned(range)); };
        // draw(days) gives 0 to days - 1 days later, clipped at the year's last day.
        const auto date = [&draw](const QDate& from, int days) {
            return std::min(from.addDays(draw(days)), QDate(2011, 12, 31));
        };
        // Only registered suppliers get a CODTIP; taxpayers, numbered from kFirstTaxpayer, are
        // left out.
        execute(QStringLiteral("UPDATE DESFOR SET CODTIP = CASE WHEN MOD(CODIF, 7) = 0 THEN ''"
                               " WHEN MOD(CODIF, 3) = 0 THEN '2' ELSE '01' END"
                               " WHERE CODIF <= %1")
                    .arg(kSuppliers));
        execute(QStringLiteral("INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF, NOME, TIPO)"
                               " VALUES (3, 1, '222.555.888-46', 'RESPONSAVEL LICITACAO', '3')"));

        constexpr int commissions = 40;
        Inserter commission(m_db, QStringLiteral("INSERT INTO COMISSAO (CODCOMISS, DATA, PORTARIA,"
                                                 " TIPO, DT_INI_PI, DT_FIM_PI)"
                                                 " VALUES (?, ?, ?, ?, ?, ?)"));
        Inserter member(m_db, QStringLiteral("INSERT INTO MEMBROS (CODCOMISS, CPF, NOME, ENDERECO,"
                                             " TELEFONE, CARGO) VALUES (?, ?, ?, ?, ?, ?)"));
        // members is 3 to 5, so roles[m] stays within the five entries.
        static const char* const roles[] = {"Presidente", "Membro", "Membro", "Suplente",
                                            "Secretário"};
        for (int c = 1; c <= commissions; ++c) {
            // Each commission starts within the year's first 200 days. Every fourth one, type E,
            // runs three months; the rest run twelve.
            const QDate start = date(QDate(2011, 1, 1), 200);
            commission({c, start, QStringLiteral("PORTARIA %1/2011").arg(c),
                        c % 4 == 0 ? QStringLiteral("E") : QStringLiteral("P"), start,
                        start.addMonths(c % 4 == 0 ? 3 : 12)});
            const int members = 3 + draw(3);
            for (int m = 0; m < members; ++m)
                member({c, code(c * 10 + m, 11),
                        QStringLiteral("MEMBRO %1 DA COMISSAO %2").arg(m + 1).arg(c),
                        QStringLiteral("RUA %1, %2").arg(c).arg(m), QStringLiteral("1934560000"),
                        QLatin1String(roles[m])});
        }

        constexpr int catalogue = 1500;
        Inserter item(m_db,
                      QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES (?, ?, ?)"));
        static const char* const units[] = {"UN", "CX", "KG", "M2", "L"};
        // Products P00001 to P01500, with the unit cycling by index.
        for (int i = 1; i <= catalogue; ++i)
            item({QStringLiteral("P%1").arg(code(i, 5)),
                  QStringLiteral("ITEM DE CATALOGO %1 - ESPECIFICACAO COMPLETA").arg(i),
                  QLatin1String(units[i % 5])});

        Inserter process(
            m_db, QStringLiteral("INSERT INTO CADLIC (NUMLIC, NUMPRO, MODLIC, DISCR7, DISCR, VALOR,"
                                 " DATAE, HORABE, DTENV, DTADJ, DTHOM, TIPOPUBL, NOMPUBL, DTPUB)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Inserter link(m_db,
                      QStringLiteral("INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS) VALUES (?, ?)"));
        Inserter bidder(
            m_db, QStringLiteral("INSERT INTO PROLIC (NUMLIC, CODIF, NOME) VALUES (?, ?, ?)"));
        Inserter quote(m_db, QStringLiteral("INSERT INTO CADPRO (NUMLIC, ITEM, CADPRO, CODIF,"
                                            " QUAN1, VAUN1, VATO1, SUBEM, FICHA)"
                                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        static const char* const modalities[] = {"CCO2", "TOM3", "CON4", "PP01", "PE01", "DIS1"};
        static const char* const criteria[] = {"Menor Preco Unitario", "Menor Preco Global",
                                               "Melhor Tecnica", "Tecnica e Preco"};
        static const char* const vehicles[] = {"Diário Oficial do Estado", "Jornal Regional",
                                               "Quadro de Aviso", "Internet"};
        const int processes = 3000 * m_scale;
        for (int p = 1; p <= processes; ++p) {
            // p = 1 gives 00001/2011; NUMPRO is code(p, 4).
            const QString numlic = QStringLiteral("%1/2011").arg(code(p, 5));
            // Opened by mid-November, homologated within 45 days.
            const QDate opened = date(QDate(2011, 1, 1), 320);
            // Homologation comes up to 44 days after opening, clipped at the year's end.
            const QDate homologated = date(opened, 45);
            // One process in ten is not adjudicated: its DTADJ is NULL, while DTHOM is still set.
            const bool adjudicated = draw(10) != 0;
            const int bidders = 2 + draw(4);
            const int items = 1 + draw(8);
            QList<int> suppliers;
            // Distinct suppliers are drawn by redrawing repeats; at most five are picked out of
            // 2000.
            while (suppliers.size() < bidders) {
                const int s = 1 + draw(kSuppliers);
                if (!suppliers.contains(s))
                    suppliers << s;
            }
            // A first ficha of a classification, of the municipality's
            // entities (ficha f belongs to entity 1 + (f - 1) % 12, and 12 is another's).
            int ficha = 1 + draw(3600 * m_scale);
            // Ficha f up to 3600 * scale is classification f - 1, of entity 1 + (f - 1) mod 12.
            // Fichas 12, 24, ... belong to entity 12 and are redrawn.
            while ((ficha - 1) % kEntities == kEntities - 1)
                ficha = 1 + draw(3600 * m_scale);
            // The process first: its quotations refer to it.
            process(
                {numlic, code(p, 4), QLatin1String(modalities[draw(6)]),
                 QLatin1String(criteria[draw(4)]),
                 QStringLiteral("AQUISICAO DE BENS E SERVICOS PARA A ADMINISTRACAO - PROCESSO %1")
                     .arg(p),
                 double(100000 + draw(50000000)) / 100.0, opened, QTime(8 + draw(9), 15 * draw(4)),
                 opened.addDays(1), adjudicated ? QVariant(homologated) : QVariant(), homologated,
                 QLatin1String(vehicles[draw(4)]), QStringLiteral("VEICULO %1").arg(p % 9),
                 opened.addDays(2)});
            // Every bidder quotes every item at its own price. SUBEM is 1 for the single winner
            // drawn per item, and every quotation charges the process's ficha.
            for (int i = 1; i <= items; ++i) {
                const QString product = QStringLiteral("P%1").arg(code(1 + draw(catalogue), 5));
                const double quantity = 1 + draw(500);
                const int winner = draw(bidders);
                for (int b = 0; b < bidders; ++b) {
                    const double price = double(100 + draw(100000)) / 100.0;
                    quote({numlic, i, product, suppliers[b], quantity, price, quantity * price,
                           b == winner ? 1 : 0, ficha});
                }
            }
            // Nineteen processes in twenty are linked to one commission.
            if (draw(20) != 0)
                link({numlic, 1 + draw(commissions)});
            for (int b = 0; b < bidders; ++b)
                bidder({numlic, suppliers[b], QStringLiteral("FORNECEDOR %1").arg(suppliers[b])});
        }
        m_counts.procurements = processes;
        m_counts.quotations = count(QStringLiteral("CADPRO"));
    }

    // What the month's budget and register files read (DE, PA, EP, PG, GE, UG,
    // OD, RC), last and from a random sequence of its own. The approved budget
    // is each budget ficha's own allocation, but for every 37th ficha, which is
    // a special credit opened in the year instead (every fifth of those an
    // extraordinary one: EP lists their changes of the month). Every ficha names
    // a budget unit of its entity, one managing unit per entity. The fichas'
    // unit and credit columns and the projects' names were empty; of the other
    // files only CA reads one of them (its kind X for the extraordinary ones).
    void budgetAndRegisters() {
        // A seed of its own, like procurement's, so m_rng's rows stay as they are.
        std::mt19937 rng{20110601};
        const auto draw = [&rng](int range) { return int(rng() % unsigned(range)); };
        // Days 1 to 28 exist in every month.
        const auto pastDay = [&draw](int fromYear, int years) {
            return QDate(fromYear + draw(years), 1 + draw(12), 1 + draw(28));
        };

        Inserter unit(m_db, QStringLiteral("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO,"
                                           " NOME, CODAUDESP, LEI_NUMERO, DT_LEI)"
                                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        static const char* const unitNames[] = {"GABINETE",
                                                "SECRETARIA DE ADMINISTRACAO",
                                                "SECRETARIA DE FINANCAS",
                                                "DEPARTAMENTO DE EDUCACAO",
                                                "FUNDO MUNICIPAL DE SAUDE",
                                                "SECRETARIA DE OBRAS E SERVICOS URBANOS",
                                                "DEPARTAMENTO DE ASSISTENCIA SOCIAL"};
        static const char* const councilUnitNames[] = {
            "MESA DIRETORA",        "SECRETARIA DA CAMARA",  "DIRETORIA ADMINISTRATIVA",
            "DIRETORIA FINANCEIRA", "ESCOLA DO LEGISLATIVO", "OUVIDORIA",
            "CONTROLE INTERNO"};
        // Each entity gets 2 to 5 units: PODER 02 for the council's organ and 01 otherwise, ORGAO
        // code(e, 3), UNIDADE code(u, 2), and CODLO their concatenation, such as 0100402 for power
        // 01, entity 4, unit 2. The unit's name is picked by (e + u) mod 7.
        for (int e = 1; e <= kEntities; ++e) {
            // The legislative power is the town council's organ.
            const bool council = qstrcmp(kEntityOrgans[e - 1], "02") == 0;
            const QString power = council ? QStringLiteral("02") : QStringLiteral("01");
            const int units = 2 + draw(4);
            // One entity's units were created without a law on record.
            const bool law = e != 7;
            const QDate lawDate = pastDay(1985, 25);
            const int lawNumber = 800 + draw(1500);
            for (int u = 1; u <= units; ++u)
                unit({power, code(e, 3), code(u, 2), power + code(e, 3) + code(u, 2),
                      QStringLiteral("%1 - ENTIDADE %2")
                          .arg(QLatin1String((council ? councilUnitNames : unitNames)[(e + u) % 7]))
                          .arg(e),
                      e, law ? QVariant(lawNumber) : QVariant(),
                      law ? QVariant(lawDate) : QVariant()});
        }

        // DESDIS rows get their entity's ORGAO and PODER, and UNIDADE 1 + (FICHA / 12) mod the
        // entity's unit count, which is always an existing unit. FICHA mod 185 = 13 implies FICHA
        // mod 37 = 13, so the EX credits are a fifth of that cycle and the rest are ES. DESORC
        // then copies only fichas without a CREDITO: the approved budget without the special
        // credits.
        for (const char* sql : {
                 "UPDATE DESDIS D SET ORGAO = LPAD(CAST(D.EMPRESA AS VARCHAR(3)), 3, '0'),"
                 " PODER = (SELECT FIRST 1 T.PODER FROM TABUNIDADE T"
                 " WHERE T.ORGAO = LPAD(CAST(D.EMPRESA AS VARCHAR(3)), 3, '0')),"
                 " UNIDADE = LPAD(CAST(1 + MOD(D.FICHA / 12, (SELECT COUNT(*) FROM TABUNIDADE T"
                 " WHERE T.ORGAO = LPAD(CAST(D.EMPRESA AS VARCHAR(3)), 3, '0'))) AS VARCHAR(2)),"
                 " 2, '0'),"
                 " CREDITO = CASE WHEN MOD(D.FICHA, 185) = 13 THEN 'EX'"
                 " WHEN MOD(D.FICHA, 37) = 13 THEN 'ES' END WHERE D.EXTRA = 'N'",
                 // The social functions (08 to 10) in the other sphere.
                 "INSERT INTO DESORC (EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC,"
                 " ESFERA, DOTAC)"
                 " SELECT EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC,"
                 " IIF(FUNCAO IN ('08', '09', '10'), 30, 10), DOTAC FROM DESDIS"
                 " WHERE EXTRA = 'N' AND CREDITO IS NULL",
                 // Every third project's indicator left empty: it takes the name.
                 "UPDATE TABPROJATIV SET NOME = IIF(PROJATIV STARTING WITH '1',"
                 " 'CONSTRUCAO, REFORMA E AMPLIACAO DE PREDIOS PUBLICOS - PROJETO ',"
                 " 'MANUTENCAO DAS ATIVIDADES DOS SERVICOS MUNICIPAIS - ATIVIDADE ') || PROJATIV,"
                 " INDICADOR = CASE MOD(CAST(PROJATIV AS INTEGER), 3) WHEN 0 THEN NULL"
                 " WHEN 1 THEN 'PERCENTUAL DE EXECUCAO FISICA DA META PREVISTA'"
                 " ELSE 'NUMERO DE ATENDIMENTOS REALIZADOS NO EXERCICIO' END",
                 "INSERT INTO PARAMORC (LEI, PERCE, DTLEI, DTPUBLICACAO)"
                 " VALUES ('2.874', 20, DATE '2010-12-10', DATE '2010-12-14')",
             })
            execute(QString::fromLatin1(sql));

        Inserter programme(
            m_db, QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES (?, ?)"));
        static const char* const programmes[] = {"GESTAO ADMINISTRATIVA E FINANCEIRA",
                                                 "PROCESSO LEGISLATIVO",
                                                 "ENSINO FUNDAMENTAL",
                                                 "EDUCACAO INFANTIL",
                                                 "ATENCAO BASICA A SAUDE",
                                                 "ASSISTENCIA SOCIAL",
                                                 "SANEAMENTO BASICO",
                                                 "INFRAESTRUTURA URBANA",
                                                 "DEFESA CIVIL",
                                                 "CULTURA E LAZER",
                                                 "ESPORTE E JUVENTUDE",
                                                 "MEIO AMBIENTE",
                                                 "DESENVOLVIMENTO RURAL",
                                                 "TRANSPORTE ESCOLAR",
                                                 "PREVIDENCIA DOS SERVIDORES"};
        constexpr int kProgrammes = 30;
        // Codes 0001 to 0030; codes 16 to 30 repeat the fifteen names with SEGUNDA ETAPA added.
        // PROGRAMA is 1 + u / 4800 with u below 300 * scale, so fichas pass 0030 only from scale
        // 481 on. The text comparison holds because every code has four digits.
        for (int p = 1; p <= kProgrammes; ++p)
            programme({code(p, 4), QLatin1String(programmes[(p - 1) % 15]) +
                                       (p > 15 ? QStringLiteral(" - SEGUNDA ETAPA") : QString())});
        // Programmes the fichas name beyond those (large scales).
        execute(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME)"
                               " SELECT DISTINCT PROGRAMA, 'PROGRAMA ' || PROGRAMA FROM DESDIS"
                               " WHERE PROGRAMA > '%1'")
                    .arg(code(kProgrammes, 4)));

        // An expense orderer for every other entity (entity 1's is code 1);
        // every fourth entity changed orderer during the year.
        Inserter manager(m_db, QStringLiteral("INSERT INTO KAVRA_GEST (CODIGO, EMPRESA, CPF,"
                                              " INGRESSO, VINCULO, NOMEACAO, DT_INICIO, DT_FIM,"
                                              " NOME, CARGO, TIPO)"
                                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"));
        static const char* const entries[] = {"E", "C", "N"};
        static const char* const bonds[] = {"L", "E", "J"};
        // Entities 2 to 12. For e = 4, 8 and 12, code 30 + e serves until the day before the
        // handover and code 10 + e from the handover on. The other entities have only code 10 + e,
        // with DT_FIM NULL.
        for (int e = 2; e <= kEntities; ++e) {
            const bool changed = e % 4 == 0;
            // The handover is the first day of a month from February to October.
            const QDate handover(2011, 2 + draw(9), 1);
            const auto add = [&](int codigo, const QDate& from, const QVariant& to) {
                // The braced list fixes the order of the draws within one manager; the pastDay
                // draws for from happen before the call.
                manager(
                    {codigo, e, cpf(100000000 + draw(800000000)), QLatin1String(entries[draw(3)]),
                     QLatin1String(bonds[draw(3)]),
                     QStringLiteral("PORT %1/%2").arg(1 + draw(90)).arg(code(from.year() % 100, 2)),
                     from, to, QStringLiteral("ORDENADOR %1 DA ENTIDADE %2").arg(codigo).arg(e),
                     code(1 + draw(6), 2)});
            };
            if (changed)
                add(30 + e, pastDay(2009, 2), handover.addDays(-1));
            add(10 + e, changed ? handover : pastDay(2009, 2), QVariant());
        }

        // A single row of responsibles, code 1, whose manager CPF is the same text as manager code
        // 1's.
        execute(
            QStringLiteral(
                "INSERT INTO KAVRA_RESP (CODIGO, GESTOR_CPF, GESTOR_NOME, GESTOR_CARGO, CONT_CPF,"
                " CONT_CRC, CONT_NOME, EMP_CNPJ, EMP_NOME, INF_CPF, INF_NOME, INF_CNPJ, "
                "INF_EMPRESA)"
                " VALUES (1, '111.444.777-35', 'ORDENADOR', '00', '%1', '1SP-204117/O-3',"
                " 'CONTADOR DO MUNICIPIO', '11.222.333/0001-81', 'ESCRITORIO DE CONTABILIDADE "
                "PUBLICA',"
                " '%2', 'RESPONSAVEL PELA INFORMATICA', '11.222.333/0001-81',"
                " 'ASSESSORIA EM SISTEMAS PUBLICOS')")
                .arg(cpf(100000000 + draw(800000000)), cpf(100000000 + draw(800000000))));
        m_counts.approvedBudget = count(QStringLiteral("DESORC"));
        m_counts.units = count(QStringLiteral("TABUNIDADE"));
        m_counts.managers = count(QStringLiteral("KAVRA_GEST"));
    }

    // Runs a statement once; a failure throws the error text together with the SQL.
    void execute(const QString& sql) {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            throw q.lastError().text() + QStringLiteral(" in ") + sql;
    }

    // The row count of a table; the name is put into the SQL as it is.
    int count(const QString& table) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
            throw q.lastError().text();
        return q.value(0).toInt();
    }

    // What AE ... XE read besides the movements: the fichas' fund sources and
    // agreements, transfers between accounts and between entities (a few
    // booked after midnight), deductions credited to the extra-budget revenue
    // fichas, and payments returned on a third of the annulments of paid (and
    // not reversed) commitments, with their orders and allocations. Set-based, after the
    // revenue fichas exist; the random sequence is not touched.
    void expenseDocumentsII() {
        // FONCODIGOTCE is the code's second character, so 09 gives 9. Inside the loop, code
        // shadows the code() helper.
        Inserter source(m_db,
                        QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO,"
                                       " FONCODIGOTCE) VALUES (?, ?, 'T', ?)"));
        for (const char* code : {"01", "02", "05", "09"})
            source({QLatin1String(code), QStringLiteral("FONTE %1").arg(QLatin1String(code)),
                    QString(QLatin1Char(code[1]))});
        // The MOD 50 = 7 test comes first because those fichas end in 7 and would otherwise get
        // 01. CADCONV agreements 1 to 200 take their numbers from FICHA, and every 15th positive
        // commitment names 1 + PKEMP mod 250. Transfers go from bank (1) to cash (2) for even keys
        // and the other way for odd keys, shifted by up to 899 minutes. Entity e repasses to the
        // bank of entity (e mod 12) + 1. The extra revenue fichas are 541 to 600, hence 541 +
        // PKEMP mod 60.
        for (const char* sql : {
                 // Every tenth ficha "other sources" (9), every fiftieth without one.
                 "UPDATE DESDIS SET FONCODIGO = CASE WHEN MOD(FICHA, 50) = 7 THEN NULL"
                 " WHEN MOD(FICHA, 10) = 0 THEN '09' WHEN MOD(FICHA, 10) = 1 THEN '05'"
                 " WHEN MOD(FICHA, 10) = 2 THEN '02' ELSE '01' END WHERE EXTRA = 'N'",
                 "INSERT INTO CADCONV (CONVENIO, NUMCONV, DATA)"
                 " SELECT FICHA, 'CONV ' || FICHA, DATEADD(FICHA DAY TO DATE '2010-06-01')"
                 " FROM DESDIS WHERE FICHA <= 200",
                 "UPDATE DESPES SET CONVENIO = 1 + MOD(PKEMP, 250)"
                 " WHERE MOD(PKEMP, 15) = 0 AND VADEM > 0",
                 // About 2,500 transfers between an entity's bank and cash a
                 // year, 600 between entities; cheques mostly.
                 "INSERT INTO TRANSFERENCIA (NTRANSF, DTLAN, CONTAORIGEM, CONTADESTINO, CHEQN,"
                 " VALOR, NOME)"
                 " SELECT S.PKEMP, DATEADD(MOD(S.PKEMP, 900) MINUTE TO CAST(S.DTPAG AS TIMESTAMP)),"
                 " D.EMPRESA * 10 + 1 + MOD(S.PKEMP, 2), D.EMPRESA * 10 + 2 - MOD(S.PKEMP, 2),"
                 " IIF(MOD(S.PKEMP, 7) = 0, NULL, CAST(200000 + S.PKEMP AS VARCHAR(20))),"
                 " S.VADEM, 'TRANSFERENCIA ' || S.PKEMP"
                 " FROM DESSUB S INNER JOIN DESPES P ON P.PKEMP = S.PKEMP"
                 " INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
                 " WHERE S.NUMSUB = 1 AND MOD(S.PKEMP, 20) = 1",
                 "INSERT INTO TRANSFENTIDADE (TRANSFENTIDADE, DTLAN, CONTAORIGEM, CONTADESTINO,"
                 " CHEQUE, VALOR, HISTO)"
                 " SELECT S.PKEMP, CAST(S.DTPAG AS TIMESTAMP), D.EMPRESA * 10 + 1,"
                 " MOD(D.EMPRESA, 12) * 10 + 11, IIF(MOD(S.PKEMP, 3) = 0, NULL, 'TED ' || S.PKEMP),"
                 " S.VADEM, 'REPASSE ' || S.PKEMP"
                 " FROM DESSUB S INNER JOIN DESPES P ON P.PKEMP = S.PKEMP"
                 " INNER JOIN DESDIS D ON D.FICHA = P.FICHA"
                 " WHERE S.NUMSUB = 1 AND MOD(S.PKEMP, 80) = 3",
                 // The part withheld of every sixth payment, on one or two of the
                 // 60 extra-budget revenue fichas.
                 "INSERT INTO DESCSUB (PKEMP, FICHA, VALOR)"
                 " SELECT S.PKEMP, 541 + MOD(S.PKEMP, 60), ROUND(S.VADEM * 0.07, 2) FROM DESSUB S"
                 " WHERE S.NUMSUB = 1 AND S.VADEM > 0 AND MOD(S.PKEMP, 6) = 0",
                 "INSERT INTO DESCSUB (PKEMP, FICHA, VALOR)"
                 " SELECT S.PKEMP, 541 + MOD(S.PKEMP + 7, 60), ROUND(S.VADEM * 0.03, 2) FROM "
                 "DESSUB S"
                 " WHERE S.NUMSUB = 1 AND S.VADEM > 0 AND MOD(S.PKEMP, 12) = 0",
                 // Payments returned: booked on the annulment, on its date (after
                 // the payment), never more than what is still paid.
                 "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM)"
                 " SELECT A.PKEMP, 1, A.DATAE, A.VADEM FROM DESPES A"
                 " WHERE A.VADEM < 0 AND MOD(A.PKEMP, 3) = 0"
                 " AND (SELECT SUM(S.VADEM) FROM DESSUB S WHERE S.PKEMP = A.PKEMPA) >= -A.VADEM",
                 "INSERT INTO ORDPAG (ORDPG, DTPAG, COMP)"
                 " SELECT S.PKEMP * 10 + 1, S.DTPAG, 'S' FROM DESSUB S"
                 " INNER JOIN DESPES A ON A.PKEMP = S.PKEMP WHERE A.VADEM < 0",
                 "INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, NUMSUB, DTLAN, CONTA, CHEQN, "
                 "VALOR)"
                 " SELECT S.PKEMP * 10 + 1, S.PKEMP * 10 + 1, S.PKEMP, 1, S.DTPAG,"
                 " D.EMPRESA * 10 + IIF(MOD(S.PKEMP, 20) = 0, 2, 1),"
                 " IIF(MOD(S.PKEMP, 4) = 0, NULL, CAST(300000 + S.PKEMP AS VARCHAR(20))), S.VADEM"
                 " FROM DESSUB S INNER JOIN DESPES A ON A.PKEMP = S.PKEMP"
                 " INNER JOIN DESDIS D ON D.FICHA = A.FICHA WHERE A.VADEM < 0",
             })
            execute(QString::fromLatin1(sql));
    }

    // 200 revenue codes with three fichas each; fichas 1 to 600 cycle through the entities. Codes
    // 180 to 199 are extra-budget, on fichas 541 to 600, with ledger columns and no estimate.
    void revenue() {
        Inserter code_(m_db, QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES (?, ?)"));
        Inserter estimate(
            m_db, QStringLiteral("INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES (?, ?, ?)"));
        Inserter ficha(
            m_db,
            QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO_TCE, EXP_TCE,"
                           " BALCO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        Inserter entry(
            m_db,
            QStringLiteral("INSERT INTO RECEIT (FICHA, NLANC, DTLAN, DTREC, VAREC, HISTO, CONTA,"
                           " CHEQUE, CODIF, PKEMP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        constexpr int codes = 200;
        for (int c = 0; c < codes; ++c) {
            const bool extra = c >= 180;
            // The second and third parts fix c mod 81 and the fourth and fifth fix c mod 40,
            // together c mod 3240, so every code is distinct. c = 10 gives 4.2.2.0.10.01.
            const QString codre = QStringLiteral("%1.%2.%3.%4.%5.%6")
                                      .arg(extra ? 9 : 1 + c % 7)
                                      .arg(1 + c % 9)
                                      .arg(1 + (c / 9) % 9)
                                      .arg(c % 5)
                                      .arg(code(c % 40, 2))
                                      .arg(code(c % 3, 2));
            code_({codre, QStringLiteral("RECEITA %1").arg(c)});
            for (int k = 0; k < 3; ++k) {
                const int fichaNumber = 1 + c * 3 + k;
                const int e = 1 + (c * 3 + k) % kEntities;
                // For extra fichas, EXP_TCE is N in one case in five, drawn from m_rng.
                ficha({fichaNumber, codre, e, extra ? QStringLiteral("S") : QStringLiteral("N"),
                       extra ? QVariant(QStringLiteral("1.0%1.0000").arg(code(c % 12, 3)))
                             : QVariant(),
                       extra ? QVariant(pick(5) == 0 ? QStringLiteral("N") : QStringLiteral("S"))
                             : QVariant(),
                       extra ? QVariant(QStringLiteral("2121") + code(c % 100, 2)) : QVariant()});
                // Estimates exist only for budget fichas and run from 0.00 to 999999.99.
                if (!extra)
                    estimate({codre, e, double(pick(100000000)) / 100.0});
            }
        }
        // The accounts and taxpayers have to exist before the entries that name them.
        receiptParties();
        // What the receipt files read of an entry (account, cheque, payer, the
        // commitment a withholding came from) is drawn from a generator of its
        // own, so fichas, dates and amounts stay those the balances were timed on.
        std::mt19937 rng{20110401};
        const auto draw = [&rng](int range) { return int(rng() % unsigned(range)); };
        const int n = 100000 * m_scale;
        // Each entry draws from m_rng in the order day, value, ficha, sign; everything else comes
        // from rng.
        for (int i = 0; i < n; ++i) {
            const QDate date = day();
            const double value = cents(3000);
            const int fichaNumber = 1 + pick(codes * 3);
            const double amount = pick(20) == 0 ? -value : value;
            const int e = 1 + (fichaNumber - 1) % kEntities;
            // Fichas above 540 belong to the extra-budget codes.
            const bool extra = fichaNumber > 180 * 3;
            // The entity's collection account, its cashier every eighth entry.
            const int account = e * 10 + (draw(8) == 0 ? 6 : 5);
            // Cheques: six digits, twelve digits, or a text that is no number.
            QVariant cheque;
            // kind 0 to 7 gives six digits; 8 gives three digits plus nine more, twelve in all; 9
            // gives a text; 10 to 99 give no cheque.
            const int kind = draw(100);
            if (kind < 8)
                cheque = QString::number(100000 + draw(900000));
            else if (kind < 9)
                cheque = QString::number(100 + draw(900)) + code(draw(1000000000), 9);
            else if (kind < 10)
                cheque = QStringLiteral("CH-%1").arg(draw(10000));
            // Taxpayers mostly, a supplier now and then, no payer otherwise.
            const int who = draw(100);
            // Sixty entries in 100 name a taxpayer from 100001 to 105000, five name a supplier
            // from 1 to 2000, and the rest name no payer.
            const QVariant payer = who < 60   ? QVariant(kFirstTaxpayer + draw(kTaxpayers))
                                   : who < 65 ? QVariant(1 + draw(kSuppliers))
                                              : QVariant();
            // draw(10) runs only for extra fichas, because of short-circuiting. The key is drawn
            // from 1 to m_counts.commitments, which equals the last key used, since every
            // commitment and annulment added one to both.
            const QVariant commitment =
                extra && draw(10) < 6 ? QVariant(1 + draw(m_counts.commitments)) : QVariant();
            const QString histo = amount < 0 ? QStringLiteral("ESTORNO DA GUIA %1").arg(i + 1)
                                             : QStringLiteral("ARRECADACAO DA RECEITA %1 - GUIA %2")
                                                   .arg(fichaNumber)
                                                   .arg(i + 1);
            // Every fiftieth entry is booked in two rows, summed into one line.
            const double first = draw(50) == 0 ? double(qRound(amount * 40)) / 100.0 : amount;
            entry(
                {fichaNumber, i + 1, date, date, first, histo, account, cheque, payer, commitment});
            // A split entry of 0.01 gives a first row of 0 and a second row of 0.01.
            if (first != amount)
                entry({fichaNumber, i + 1, date, date, amount - first, histo, account, cheque,
                       payer, commitment});
        }
        m_counts.revenueEntries = n;
    }

    static constexpr int kTaxpayers = 5000;
    static constexpr int kFirstTaxpayer = 100001;

    // A collection account and a cashier (ledger 3111..) for every entity, and
    // the taxpayers: persons mostly, companies every fourth, no document every 25th.
    void receiptParties() {
        // Account entity * 10 + 5 is the collection bank and entity * 10 + 6 the cashier.
        Inserter account(m_db, QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA,"
                                              " CONTAC, BALCO) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int e = 1; e <= kEntities; ++e) {
            account({e * 10 + 5, e, QStringLiteral("104"), QStringLiteral("0321-0"),
                     QStringLiteral("%1.777-0").arg(e), QStringLiteral("311205")});
            account({e * 10 + 6, e, QStringLiteral("000"), QVariant(), QVariant(),
                     QStringLiteral("311102")});
        }
        Inserter taxpayer(
            m_db, QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (?, ?, ?)"));
        // t = 0 has no document (0 mod 25), t = 4 gets 00000004/0001-04, and t = 1 gets the eleven
        // digits 00000000001.
        for (int t = 0; t < kTaxpayers; ++t)
            taxpayer({kFirstTaxpayer + t, QStringLiteral("CONTRIBUINTE %1").arg(t),
                      t % 25 == 0 ? QVariant()
                      : t % 4 == 0
                          ? QVariant(code(t, 8) + QStringLiteral("/0001-") + code(t % 100, 2))
                          : QVariant(code(t, 11))});
    }

    QSqlDatabase m_db;
    int m_scale;
    std::mt19937 m_rng{20110331};
    GeneratedCounts m_counts;
};

} // namespace

// The sum of all twelve months divided by 12, with months without payments counting as 0.
double YearProfile::averageMonth() const {
    return std::accumulate(paidByMonth.cbegin(), paidByMonth.cend(), 0.0) / 12.0;
}

namespace {

// Counts the rows that break the year's rules, then sums the positive payments by month. The rules
// are: liquidated above the commitment net of its annulments, paid above liquidated, paid below
// zero, movements dated before what they follow, unknown suppliers, and fichas outside TABCATEC
// (all of them, and those with commitments). The && chain stops at the first failing count and
// keeps its error.
bool readProfile(const QSqlDatabase& db, YearProfile* profile, QString* error) {
    // A commitment's own rows and its annulments' (payments returned on an
    // annulment are booked on the annulment's key). Half a cent of slack for
    // the sums of doubles.
    static const char* const family = " FROM DESPES P WHERE P.PKEMPA IS NULL AND P.VADEM > 0";
    static const char* const liquidated =
        "(SELECT COALESCE(SUM(L.VADEM), 0) FROM DESLIQ L WHERE L.PKEMP = P.PKEMP)";
    // Paid includes the payments returned on the annulments, which are negative and booked on the
    // annulment's key: a commitment paid 100 with 30 returned counts as 70.
    static const char* const paid =
        "((SELECT COALESCE(SUM(S.VADEM), 0) FROM DESSUB S WHERE S.PKEMP = P.PKEMP)"
        " + (SELECT COALESCE(SUM(S.VADEM), 0) FROM DESPES A"
        " INNER JOIN DESSUB S ON S.PKEMP = A.PKEMP WHERE A.PKEMPA = P.PKEMP))";
    const auto countOf = [&](const QString& sql, int* value) {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next()) {
            *error = q.lastError().text() + QStringLiteral(" in ") + sql;
            return false;
        }
        *value = q.value(0).toInt();
        return true;
    };
    const QString from = QLatin1String(family);
    const QString liq = QLatin1String(liquidated);
    const QString pay = QLatin1String(paid);
    // overLiquidated compares with P.VADEM plus the annulments' negative amounts, so a commitment
    // of 100 annulled by 40 allows 60 liquidated. outOfOrder adds liquidations dated before their
    // commitment to payments dated before the first liquidation.
    const bool counted =
        countOf(QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" AND ") + liq +
                    QStringLiteral(" > P.VADEM + (SELECT COALESCE(SUM(A.VADEM), 0) FROM DESPES A"
                                   " WHERE A.PKEMPA = P.PKEMP) + 0.005"),
                &profile->overLiquidated) &&
        countOf(QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" AND ") + pay +
                    QStringLiteral(" > ") + liq + QStringLiteral(" + 0.005"),
                &profile->overPaid) &&
        countOf(QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" AND ") + pay +
                    QStringLiteral(" < -0.005"),
                &profile->overReturned) &&
        countOf(QStringLiteral(
                    "SELECT (SELECT COUNT(*) FROM DESLIQ L INNER JOIN DESPES P ON P.PKEMP = L.PKEMP"
                    " WHERE L.DATAE < P.DATAE) + (SELECT COUNT(*) FROM DESSUB S INNER JOIN DESLIQ L"
                    " ON L.PKEMP = S.PKEMP AND L.NUMSUB = 1 WHERE S.DTPAG < L.DATAE)"
                    " FROM RDB$DATABASE"),
                &profile->outOfOrder) &&
        countOf(
            QStringLiteral("SELECT COUNT(*)") + from +
                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM DESFOR F WHERE F.CODIF = P.CODIF)"),
            &profile->unknownSupplier) &&
        countOf(QStringLiteral("SELECT COUNT(*) FROM DESDIS D WHERE D.EXTRA = 'N' AND NOT EXISTS"
                               " (SELECT 1 FROM TABCATEC C WHERE C.CATEC = D.CATEC)"),
                &profile->fichasOutsideTable) &&
        countOf(QStringLiteral("SELECT COUNT(*) FROM DESDIS D WHERE D.EXTRA = 'N' AND NOT EXISTS"
                               " (SELECT 1 FROM TABCATEC C WHERE C.CATEC = D.CATEC) AND EXISTS"
                               " (SELECT 1 FROM DESPES P WHERE P.FICHA = D.FICHA)"),
                &profile->fichasOutsideTableMoved);
    if (!counted)
        return false;
    QSqlQuery q(db);
    const QString byMonth =
        QStringLiteral("SELECT EXTRACT(MONTH FROM DTPAG), SUM(VADEM) FROM DESSUB"
                       " WHERE VADEM > 0 GROUP BY 1");
    if (!q.exec(byMonth)) {
        *error = q.lastError().text() + QStringLiteral(" in ") + byMonth;
        return false;
    }
    // Months without a positive payment stay 0; EXTRACT gives 1 to 12, stored at index month - 1.
    profile->paidByMonth.fill(0.0);
    while (q.next())
        profile->paidByMonth[std::size_t(q.value(0).toInt() - 1)] = q.value(1).toDouble();
    return true;
}

} // namespace

// The QSqlDatabase lives in its own block, so no handle is left when removeDatabase drops the
// connection.
bool readYearProfile(const QString& path, YearProfile* profile, QString* error) {
    const QString name = QStringLiteral("year profile");
    bool read = false;
    {
        const QSqlDatabase db = openDatabase(name, QFileInfo(path).absoluteFilePath(), error);
        read = db.isOpen() && readProfile(db, profile, error);
    }
    QSqlDatabase::removeDatabase(name);
    return read;
}

// Opens through Connection with settings read from /dev/null, which reads as an empty file.
QSqlDatabase openDatabase(const QString& connectionName, const QString& path, QString* error) {
    return Connection::open(connectionName, path,
                            VeltSettings::fromFile(QStringLiteral("/dev/null")), error);
}

// Runs db/build-db from the source tree on the path and waits up to five minutes; a timeout or a
// non-zero exit returns its merged output as the error.
bool generateHostDatabase(const QString& path, int scale, GeneratedCounts* counts, QString* error) {
    QProcess builder;
    builder.setProcessChannelMode(QProcess::MergedChannels);
    builder.start(QStringLiteral(KAVRA_SOURCE_DIR "/db/build-db"), {path});
    if (!builder.waitForFinished(300000) || builder.exitCode() != 0) {
        *error = QString::fromLocal8Bit(builder.readAll());
        return false;
    }
    const QString name = QStringLiteral("generator");
    bool ok = false;
    {
        QSqlDatabase db = openDatabase(name, QFileInfo(path).absoluteFilePath(), error);
        if (db.isOpen()) {
            try {
                // All rows go into one transaction, committed only after every step. A thrown
                // QString rolls back every row written.
                db.transaction();
                *counts = Generator(db, scale).run();
                ok = db.commit();
                if (!ok)
                    *error = db.lastError().text();
            } catch (const QString& text) {
                db.rollback();
                *error = text;
            }
            // Closed before the block ends; the connection is removed outside the block.
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace kavra::bench
