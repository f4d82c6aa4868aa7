#pragma once

#include <QString>

namespace kavra::app {

// "Acerta Cadastros Duplicador  (Fornecedores)": starts the separate merge
// program of the program folder, or says where to get it.
void acertaCadastrosDuplicados();

// Where the merge program can be downloaded (Velt.ini, section KAVRA, key
// DownloadJuntaFornec); empty when none is configured.
QString mergeDownloadLocation();

// The message for a missing merge program: where to download it from, or,
// with no address configured, the folder it must be copied into.
QString mergeProgramMissingText(const QString& downloadLocation, const QString& programFolder);

} // namespace kavra::app
