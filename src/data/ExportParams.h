#pragma once

#include "data/ExportInputs.h"

#include <QString>

namespace kavra {

// KAVRAPARAM.ini in the year's data folder, section KAVRA: the export form's
// remembered inputs and the text editor path.
class ExportParams {
public:
    static QString filePath();

    // Fills the inputs the form reads back (month and "Orçamento" are not stored).
    static void load(ExportInputs& inputs);
    // Writes the run's inputs, keeping every other key. False with errorText on failure.
    static bool save(const ExportInputs& inputs, QString* errorText = nullptr);

    static QString editorPath();
    static bool saveEditorPath(const QString& path, QString* errorText = nullptr);
};

} // namespace kavra
