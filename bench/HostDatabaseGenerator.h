#pragma once

#include <QSqlDatabase>
#include <QString>
#include <array>

namespace kavra::bench {

// The host's broken data that the run's checks must find, per scale step:
// commitments naming a supplier missing from DESFOR, and budget fichas (all
// with movements) whose economic code is missing from TABCATEC. Nothing else
// is broken: no commitment is liquidated beyond what was committed less its
// annulments, nor paid beyond what was liquidated.
inline constexpr int kCommitmentsWithUnknownSupplier = 40;
inline constexpr int kFichasOutsideTable = 4;

// How many rows a generated database holds.
struct GeneratedCounts {
    int budgetFichas = 0;
    int changes = 0;
    int commitments = 0;
    int liquidations = 0;
    int payments = 0;
    int invoices = 0;
    int invoiceItems = 0;
    int allocations = 0; // payment allocations (RATEIO_PAGAMENTO)
    int revenueEntries = 0;
    int contracts = 0;
    int works = 0;
    int assets = 0;
    int assetMovements = 0;
    int procurements = 0; // processes (CADLIC)
    int quotations = 0;   // their items' quotations (CADPRO)
    int approvedBudget = 0; // rows of the approved budget (DESORC)
    int units = 0;          // budget units (TABUNIDADE)
    int managers = 0;       // KAVRA_GEST
};

// A large host database for the municipality 35, year 2011, with movements all
// over the year: db/build-db makes the schema, then the rows go in through
// prepared statements in one transaction. Deterministic for a given scale.
// Returns false with `error` set when the database cannot be made.
bool generateHostDatabase(const QString& path, int scale, GeneratedCounts* counts, QString* error);

// The expense year as read back from a generated database: how the payments
// spread over the months, whether any commitment moves beyond what it allows,
// and the broken rows it holds on purpose.
struct YearProfile {
    std::array<double, 12> paidByMonth{}; // payments (positive DESSUB rows)
    int overLiquidated = 0;               // liquidated beyond what was committed less annulments
    int overPaid = 0;     // paid (less what was returned) beyond what was liquidated
    int overReturned = 0; // more returned or reversed than was paid
    int outOfOrder = 0;   // liquidations before their commitment, payments before their liquidation
    int unknownSupplier = 0;         // commitments naming a supplier missing from DESFOR
    int fichasOutsideTable = 0;      // budget fichas whose economic code TABCATEC lacks
    int fichasOutsideTableMoved = 0; // of those, fichas with commitments

    double averageMonth() const;
};
// Reads it from the database file at `path`, on a connection of its own.
bool readYearProfile(const QString& path, YearProfile* profile, QString* error);

// Opens a database file with the embedded engine and the default credentials.
QSqlDatabase openDatabase(const QString& connectionName, const QString& path, QString* error);

} // namespace kavra::bench
