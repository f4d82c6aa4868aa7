#pragma once

#include "data/Sql.h"

#include <QString>

namespace kavra {

// The organ filter every generator applies: the entities whose organ
// (TABEMPRESA.CODIGO_ORG) is registered in ORGAO_PRESTACAO for the municipality
// of the run. The municipality is bound, never pasted.
struct OrganFilter {
    // " INNER JOIN TABEMPRESA <entity> ON <entity>.EMPRESA = <entityColumn>
    //   INNER JOIN ORGAO_PRESTACAO <organ> ON <organ>.CODIGO_ORG = <entity>.CODIGO_ORG"
    static QString joins(const QString& entityColumn,
                         const QString& entityAlias = QStringLiteral("E"),
                         const QString& organAlias = QStringLiteral("O"));
    // "<organ>.CODIGO_MUN_ORG = ?" with the municipality bound.
    static Sql condition(const Sql& municipio, const QString& organAlias = QStringLiteral("O"));
    // "SELECT 1 FROM ORGAO_PRESTACAO <organ> WHERE <condition>": a row when the
    // municipality has an organ at all.
    static Sql organsOf(const Sql& municipio, const QString& organAlias = QStringLiteral("O"));
};

} // namespace kavra
