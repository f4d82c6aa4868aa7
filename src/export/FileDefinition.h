#pragma once

#include "data/Row.h"
#include "data/Sql.h"
#include "export/FileWriter.h"

#include <QString>
#include <functional>

namespace kavra {

// One export file: where it goes, what it asks the database and how a row becomes records.
struct FileDefinition {
    QString code;      // two letters, e.g. "RC"
    QString extension; // with its dot, e.g. ".CTR"
    QString label;     // status label while the file is written
    Sql statement;
    std::function<void(const Row&, FileWriter&)> writeRow;
    QString folderName;      // "00" for the opening budget; empty for the month folder
    bool driverFile = false; // written by the run itself: its rows count as "exported"
};

} // namespace kavra
