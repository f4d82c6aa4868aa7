#pragma once

#include "export/ErrorLog.h"
#include "export/check/Layouts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kavra {

// One side of a pair of files: one amount of one record type, summed per
// organ and unit.
struct CrossSide {
    QString code;              // "NE"
    QString extension;         // ".DCD"
    QByteArray type;           // "601"
    int amount = 1;            // which amount of the record's layout, from 1
    bool positiveOnly = false; // only the lines whose amount is above 0
    bool negated = false;      // written negative, held positive by the other side
};

// Two files of a month that the court checks against each other.
struct CrossPair {
    CrossSide document;
    CrossSide balance;
    QString what;  // what both sides count, upper case: "EMPENHOS DO MÊS"
    QString where; // where to look when no entry of the run explains a difference
};

// The document files against the expense balance: commitments, annulments,
// liquidations and payments of the month. Receipts are not compared with the
// revenue balance: the two carry a ficha whose month is negative differently
// by rule.
const QList<CrossPair>& crossPairs();

// Both sides' totals for one organ and unit, in cents.
struct UnitTotals {
    QString organ; // as written: two characters
    QString unit;
    qint64 document = 0;
    qint64 balance = 0;
    qint64 difference() const { return document - balance; }
};

struct PairTotals {
    const CrossPair* pair = nullptr;
    QString documentFile; // names without folder, "NE201103.DCD"
    QString balanceFile;
    QList<UnitTotals> units; // every unit either file has, by organ and unit
};

struct CrossCheckResult {
    QList<PairTotals> pairs; // the pairs whose both files were produced
    QStringList unreadable;  // "NE201103.DCD: why", files that could not be read
};

// Sums the pairs' amounts in the month folder for the reference `stamp`
// (YYYYMM). `produced(name)` tells whether a file counts: a produced file that
// is not on disk was empty. A pair is compared only when both its files count.
// Lines that are not records of the side's type, or whose fields cannot be
// read, are left out: the layout check reports them.
CrossCheckResult crossCheck(const QString& folder, const QString& stamp,
                            const std::function<bool(const QString& name)>& produced,
                            const Layouts& layouts = Layouts::builtIn());

// A unit whose two totals differ, with the entries of the run that explain it.
struct CrossDifference {
    const CrossPair* pair = nullptr;
    QString documentFile;
    QString balanceFile;
    UnitTotals totals;
    QList<ErrorLogEntry> explainedBy;
};

// The fichas named by the run's entries of fichas outside the category or
// project tables: their entity is looked up to tell the unit they belong to.
QStringList fichasOfExplainingEntries(const QList<ErrorLogEntry>& log);

// The differences of `result`, each with the run's entries that explain it:
// commitments whose supplier is missing (the unit is the entity of the
// entry's ID) and fichas outside the category or project tables (the unit is
// `entityOfFicha`'s; a ficha it does not know explains every difference).
QList<CrossDifference> explainDifferences(const CrossCheckResult& result,
                                          const QList<ErrorLogEntry>& log,
                                          const QHash<QString, QString>& entityOfFicha);

// The error-log entry of a difference, and its one-line form.
ErrorLogEntry crossCheckEntry(const CrossDifference& difference);
QString differenceLine(const CrossDifference& difference);
// Cents as the files write amounts: "-25.00".
QString centsText(qint64 cents);

} // namespace kavra
