#pragma once

#include <QSqlDatabase>
#include <QString>

namespace kavra::bench {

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

// Opens a database file with the embedded engine and the default credentials.
QSqlDatabase openDatabase(const QString& connectionName, const QString& path, QString* error);

} // namespace kavra::bench
