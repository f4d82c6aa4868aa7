#pragma once

#include "data/ExportInputs.h"

#include <QStringList>

namespace kavra::cli {

// Exit status of kavra-export.
enum Exit {
    ExitSuccess = 0,         // "Arquivos Gerados Com Sucesso!"
    ExitWithErrors = 1,      // files written, errors logged: see LOG_ERROS.XML
    ExitNothingExported = 2, // "Nenhum Arquivo para Ser Exportado....!"
    ExitRefused = 3,         // an input or a pre-condition was refused
    ExitFailure = 4,         // database or file error (database not found included)
    ExitCancelled = 5,       // Ctrl-C
    ExitUsage = 64,          // unknown option or bad option value
};

struct CliOptions {
    ExportInputs inputs;
    bool empresaGiven = false;
    bool helpAsked = false; // --help: `helpText` is printed, nothing runs
    QString helpText;
    QString errorReport; // PDF of the error report, written after the run
    bool checkData = false; // --check-data: the registers checked, nothing written
    bool package = false; // --package: the month's delivery zip after the run
    // --months: one run per month, in order; empty for the single run of `inputs`.
    QList<int> months;
    int orcamentoGiven = -1; // --orcamento 1, --sem-orcamento 0, neither -1
    QString checkFolder; // --check-folder: only the layout check of that folder runs
    QString checkMunicipio; // --municipio as given, for the folder check
    int jobs = 0; // --jobs: connections computing files at once; 0 for the default
};

// The inputs of one month of a range: the opening budget follows the month
// unless it was asked for or left out.
ExportInputs inputsForMonth(const CliOptions& options, int month);

// Fills the inputs: KAVRAPARAM.ini first (as the export form does), then the
// options given. Returns false with a message for a usage error.
bool parseOptions(const QStringList& arguments, CliOptions& options, QString* errorText);

} // namespace kavra::cli
