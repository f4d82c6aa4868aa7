#pragma once

#include <QString>

namespace kavra::app {

// "Acerta Cadastros Duplicador  (Fornecedores)": starts the separate merge
// program of the program folder, or says where to get it.
void acertaCadastrosDuplicados();

// Where the merge program can be downloaded (Velt.ini, section KAVRA, key DownloadJuntaFornec).
QString mergeDownloadLocation();

} // namespace kavra::app
