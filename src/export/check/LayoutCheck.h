#pragma once

#include "export/check/Layouts.h"

#include <QString>
#include <functional>

namespace kavra {

// One place where a written file leaves the court's layout. Field 0 is the
// line as a whole (its end, its record count).
struct LayoutFault {
    QString file; // name without folder
    qint64 line = 0;
    int field = 0;
    QString text;
};

// Reads an export file as bytes, line by line, and tells every place where it
// breaks its records' layouts, the run's municipality or reference month.
class LayoutCheck {
public:
    explicit LayoutCheck(const Layouts& layouts = Layouts::builtIn()) : m_layouts(layouts) {}

    // `municipio` as typed for the run (empty: not compared), `stamp` YYYYMM.
    // Returns the number of faults, each also handed to `report`.
    qint64 checkFile(const QString& path, const QString& municipio, const QString& stamp,
                     const std::function<void(const LayoutFault&)>& report) const;

    // "NEDCD" for NE201103.DCD; empty for a name that is not an export file's
    // (two letters, six digits, a catalogue extension) or has no layout here.
    QString catalogueOf(const QString& fileName) const;

private:
    const Layouts& m_layouts;
};

} // namespace kavra
