#pragma once

#include <QString>
#include <QStringList>

namespace kavra {

// The inputs of the export form that a refusal can send the user back to.
enum class InputField { Month, Empresa, Municipio };

// What the user chooses on the export form; KAVRAPARAM.ini keeps it (ExportParams)
// for the next run and for the payroll comparison.
struct ExportInputs {
    int month = 0;        // 1..12; 0 when no month was chosen
    QString root;         // root folder, as typed
    QString municipio;    // municipality code, as typed
    QString empresa;      // accounting entity code
    QString nomeEmpresa;  // entity code, " - " and its name
    int tipoEntidade = 0; // 0 Prefeitura, 1 Câmara, 2 Institutos e Outros
    bool inicial = false; // opening budget into folder "00"
    bool licitacao = true;
    bool contratos = true;
    bool obras = true;
    bool patrimonio = true;
    bool pessoal = true;

    // "01 - Janeiro" ... "12 - Dezembro".
    static QStringList monthItems();
    QString monthItem() const;
    // Whether the entity is a town hall or a chamber (files for those only).
    bool prefeituraOuCamara() const { return tipoEntidade == 0 || tipoEntidade == 1; }
    // The month change rule: "Orçamento" checked for January only.
    static bool inicialForMonth(int month) { return month == 1; }
};

} // namespace kavra
