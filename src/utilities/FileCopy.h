#pragma once

#include <QString>

namespace kavra {

struct CopyOutcome {
    enum Kind { Copied, SourceMissing, Failed } kind = Failed;
    QString reason; // why a copy failed
};

// Copies source over destination, replacing a file of that name only once the
// whole copy is on disk; the destination's folder is created when missing
// (one level).
CopyOutcome copyReplacing(const QString& source, const QString& destination);

// The month folder under the export root followed by the source's file name.
QString copyDestination(const QString& root, int month, const QString& source);

} // namespace kavra
