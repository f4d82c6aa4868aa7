#include "HostDatabaseGenerator.h"

#include "data/Connection.h"
#include "data/VeltSettings.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <random>

namespace kavra::bench {

namespace {

constexpr int kEntities = 12; // entity 12 belongs to another municipality
constexpr int kCatecs = 80;
constexpr int kProjects = 60;
constexpr int kSuppliers = 2000;

class Inserter {
public:
    Inserter(const QSqlDatabase& db, const QString& sql) : m_query(db) {
        if (!m_query.prepare(sql))
            throw m_query.lastError().text() + QStringLiteral(" in ") + sql;
    }
    void operator()(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            throw m_query.lastError().text();
    }

private:
    QSqlQuery m_query;
};

QString code(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString catec(int i) {
    return QStringLiteral("3.%1.90.%2.00").arg(1 + (i % 3) * 2).arg(code(1 + i / 3, 2));
}

QString projativ(int i) {
    return QString::number(i < kProjects / 2 ? 1001 + i : 2001 + i - kProjects / 2);
}

class Generator {
public:
    Generator(const QSqlDatabase& db, int scale) : m_db(db), m_scale(scale) {}

    GeneratedCounts run() {
        registries();
        budget();
        changes();
        expenses();
        revenue();
        return m_counts;
    }

private:
    int pick(int n) { return int(m_rng() % unsigned(n)); }
    double cents(int maxUnits) { return double(1 + pick(maxUnits * 100)) / 100.0; }
    QDate day() { return QDate(2011, 1, 1).addDays(pick(365)); }
    QDate dayFrom(const QDate& from) {
        const int left = int(from.daysTo(QDate(2011, 12, 31)));
        return from.addDays(left > 0 ? pick(left + 1) : 0);
    }
    int budgetFicha() { return 1 + pick(m_counts.budgetFichas); }

    void registries() {
        Inserter organ(m_db, QStringLiteral(
                                 "INSERT INTO ORGAO_PRESTACAO (CODIGO_ORG, CODIGO_MUN_ORG, NOME_ORG)"
                                 " VALUES (?, ?, ?)"));
        organ({QStringLiteral("AA"), 35, QStringLiteral("PREFEITURA")});
        organ({QStringLiteral("02"), 35, QStringLiteral("CAMARA")});
        organ({QStringLiteral("03"), 35, QStringLiteral("AUTARQUIA")});
        organ({QStringLiteral("09"), 99, QStringLiteral("CONSORCIO")});
        Inserter entity(m_db, QStringLiteral(
                                  "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODIGO_ORG) VALUES (?, ?, ?)"));
        static const char* const organs[kEntities] = {"AA", "02", "03", "AA", "AA", "03",
                                                      "AA", "AA", "02", "02", "AA", "09"};
        for (int e = 1; e <= kEntities; ++e)
            entity({e, QStringLiteral("ENTIDADE %1").arg(e), QLatin1String(organs[e - 1])});
        Inserter supplier(m_db, QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (?, ?)"));
        for (int s = 1; s <= kSuppliers; ++s)
            supplier({s, QStringLiteral("FORNECEDOR %1").arg(s)});
        Inserter economic(m_db,
                          QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES (?, ?)"));
        for (int c = 0; c < kCatecs; ++c)
            economic({catec(c), QStringLiteral("ELEMENTO %1").arg(c)});
        Inserter project(m_db, QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV) VALUES (?)"));
        for (int p = 0; p < kProjects; ++p)
            project({projativ(p)});
    }

    // 3,600 classifications a scale step, 300 per entity; every tenth one has a
    // second ficha, and a few fichas carry an economic code the table lacks.
    void budget() {
        Inserter ficha(m_db, QStringLiteral(
                                 "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO,"
                                 " PROGRAMA, PROJATIV, ACAO, CATEC, DOTAC, BALCO_TCE, EXP_TCE)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const int classes = 3600 * m_scale;
        const int fichas = classes + classes / 10;
        for (int f = 1; f <= fichas; ++f) {
            const int c = f <= classes ? f - 1 : (f - classes - 1) * 10;
            const int e = 1 + c % kEntities;
            const int u = c / kEntities;
            const bool unknownCode = f % 97 == 0;
            ficha({f, e, QStringLiteral("N"), code(1 + u % 28, 2), code(100 + u % 400, 3),
                   code(1 + u / (kCatecs * kProjects), 4), projativ((u / kCatecs) % kProjects),
                   code(1 + u % 700, 4),
                   unknownCode ? QStringLiteral("9.9.99.99.99") : catec(u % kCatecs),
                   double(pick(5000000)) / 100.0, QVariant(), QVariant()});
        }
        m_counts.budgetFichas = fichas;
        // Extra-budget items after the budget fichas.
        for (int x = 0; x < 40; ++x)
            ficha({fichas + 1 + x, 1 + x % kEntities, QStringLiteral("S"), QVariant(), QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant(), 0.0,
                   QStringLiteral("2.1.%1.0000").arg(code(x % 25, 4)), QStringLiteral("S")});
    }

    void changes() {
        Inserter change(m_db, QStringLiteral(
                                  "INSERT INTO DESALD (FICHA, DTLAN, IE, VALOR) VALUES (?, ?, ?, ?)"));
        static const int kinds[] = {1, 2, 3, 4, 5, 8, 9};
        const int n = 20000 * m_scale;
        for (int i = 0; i < n; ++i) {
            const double value = cents(20000);
            change({budgetFicha(), day(), kinds[pick(7)], pick(10) < 7 ? value : -value});
        }
        m_counts.changes = n;
    }

    // Commitments with annulments, liquidations with reversals, payments with
    // reversals; a few commitments name a supplier that does not exist.
    void expenses() {
        Inserter commitment(m_db, QStringLiteral(
                                      "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, FICHA, CODIF, VADEM,"
                                      " PKEMPA) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        Inserter liquidation(m_db, QStringLiteral("INSERT INTO DESLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE,"
                                                  " VADEM) VALUES (?, ?, ?, ?, ?)"));
        Inserter payment(m_db, QStringLiteral(
                                   "INSERT INTO DESSUB (PKEMP, NUMSUB, DTPAG, VADEM) VALUES (?, ?, ?, ?)"));
        const int commitments = 80000 * m_scale;
        const int extraFichas = 40;
        int pk = 0;
        for (int i = 0; i < commitments; ++i) {
            const int pkemp = ++pk;
            const bool extra = pick(100) < 4;
            const int fichaNumber = extra ? m_counts.budgetFichas + 1 + pick(extraFichas)
                                          : budgetFicha();
            const int supplier = pick(100) < 3 ? kSuppliers + 1 + pick(100) : 1 + pick(kSuppliers);
            const QDate date = day();
            const double amount = cents(5000);
            commitment({pkemp, i + 1, date, fichaNumber, supplier, amount, QVariant()});
            ++m_counts.commitments;
            if (pick(8) == 0) { // an annulment of part of it
                commitment({++pk, i + 1, dayFrom(date), fichaNumber, supplier,
                            -double(int(amount * 50)) / 100.0, pkemp});
                ++m_counts.commitments;
            }
            if (pick(8) < 7) { // liquidated, sometimes reversed
                const QDate liquidated = dayFrom(date);
                liquidation({pkemp, 1, QVariant(), liquidated, amount});
                ++m_counts.liquidations;
                if (pick(16) == 0) {
                    liquidation({pkemp, 2, 1, dayFrom(liquidated), -amount});
                    ++m_counts.liquidations;
                } else if (pick(8) < 6) { // paid, sometimes reversed
                    const QDate paid = dayFrom(liquidated);
                    payment({pkemp, 1, paid, amount});
                    ++m_counts.payments;
                    if (pick(25) == 0) {
                        payment({pkemp, 2, dayFrom(paid), -amount});
                        ++m_counts.payments;
                    }
                }
            }
        }
    }

    void revenue() {
        Inserter code_(m_db, QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES (?, ?)"));
        Inserter estimate(m_db, QStringLiteral(
                                    "INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES (?, ?, ?)"));
        Inserter ficha(m_db, QStringLiteral(
                                 "INSERT INTO RECDIS (FICHA, CODRE, EMPRESA, EXTRA, BALCO_TCE, EXP_TCE)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"));
        Inserter entry(m_db, QStringLiteral(
                                 "INSERT INTO RECEIT (FICHA, NLANC, DTLAN, DTREC, VAREC) VALUES (?, ?, ?, ?, ?)"));
        constexpr int codes = 200;
        for (int c = 0; c < codes; ++c) {
            const bool extra = c >= 180;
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
                ficha({fichaNumber, codre, e, extra ? QStringLiteral("S") : QStringLiteral("N"),
                       extra ? QVariant(QStringLiteral("1.0%1.0000").arg(code(c % 12, 3)))
                             : QVariant(),
                       extra ? QVariant(pick(5) == 0 ? QStringLiteral("N") : QStringLiteral("S"))
                             : QVariant()});
                if (!extra)
                    estimate({codre, e, double(pick(100000000)) / 100.0});
            }
        }
        const int n = 100000 * m_scale;
        for (int i = 0; i < n; ++i) {
            const QDate date = day();
            const double value = cents(3000);
            entry({1 + pick(codes * 3), i + 1, date, date, pick(20) == 0 ? -value : value});
        }
        m_counts.revenueEntries = n;
    }

    QSqlDatabase m_db;
    int m_scale;
    std::mt19937 m_rng{20110331};
    GeneratedCounts m_counts;
};

} // namespace

QSqlDatabase openDatabase(const QString& connectionName, const QString& path, QString* error) {
    return Connection::open(connectionName, path, VeltSettings::fromFile(QStringLiteral("/dev/null")), error);
}

bool generateHostDatabase(const QString& path, int scale, GeneratedCounts* counts,
                          QString* error) {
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
                db.transaction();
                *counts = Generator(db, scale).run();
                ok = db.commit();
                if (!ok)
                    *error = db.lastError().text();
            } catch (const QString& text) {
                db.rollback();
                *error = text;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace kavra::bench
