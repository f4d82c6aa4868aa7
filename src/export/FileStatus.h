#pragma once

#include <QString>

namespace kavra {

// A file's state in the status list; its number is the icon's index in the
// legend's image set ("0" to "4" where a code is shown). GeracaoAnterior is
// the list's own: a file of the month folder that the run did not write.
enum class FileStatus {
    DadosIncorretos = 0,
    ComSucesso = 1,
    SendoPreenchido = 2,
    NenhumaInformacao = 3,
    NaoGerado = 4,
    GeracaoAnterior = 5,
};

// The legend's caption: "Dados incorretos", "Com Sucesso", ...
QString caption(FileStatus status);

} // namespace kavra
