#pragma once

#include "export/RunContext.h"

#include <QString>

namespace kavra {

// KAVRA_GEST.TIPO of the expense orderer ("ORDENADOR DE DESPESA").
inline const QString kOrdenadorDespesa = QStringLiteral("1");
// KAVRA_GEST.TIPO of the asset manager ("RESPONSÁVEL PATRIMONIO").
inline const QString kResponsavelPatrimonio = QStringLiteral("2");

// The manager of a role as cdsGestor gives it: the first KAVRA_GEST row of
// that TIPO, whatever its entity (empty fields when there is none).
struct Gestor {
    QString cpf;
    QString nome;
    QString ingresso; // form of entry into public service
    QString vinculo;  // bond with the organ
    QString nomeacao; // act of appointment
};
Gestor gestorDoTipo(const RunContext& run, const QString& tipo);

// The same manager's CPF as a sub-select for a statement's column list.
Sql gestorCpfSql(const QString& tipo);

} // namespace kavra
