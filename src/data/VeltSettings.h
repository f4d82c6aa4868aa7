#pragma once

#include <QString>

namespace kavra {

// The host product's installation settings (Velt.ini, section VELT), with the
// defaults that apply to missing keys. Read afresh every time it is needed.
struct VeltSettings {
    QString ano;
    QString servidor;
    QString servidorTabdef;
    QString soServidor;
    QString caminhoBaseDados;
    QString diretorioServidor;
    QString caminhoBaseDadosTabdef;
    QString dll;
    QString usuario;
    QString senha;

    static VeltSettings fromFile(const QString& path);
    // Velt.ini of the program folder (its name matched without regard to case).
    static VeltSettings read();
    static QString filePath();

    // Text up to and including the first VELT_8 (any case; written in upper case).
    static QString cutAfterVelt8(const QString& path);
};

} // namespace kavra
