#pragma once

#include "export/FileGroup.h"

#include <QString>

namespace kavra {

// One group per source of this folder, listed in the run's order by runOrder().
FileGroup openingBudgetGroup();     // ARQUIVOS_ORCAMENTO("00"): OR, UO, DO, RE, DE, PA, EP, PG
FileGroup monthBudgetGroup();       // ARQUIVOS_ORCAMENTO(month): the same but DO
FileGroup registryGroup();          // ARQUIVOS_BASICOS: GE, CB, XC, UG, OD
FileGroup balanceGroup();           // BR, BD, RX, DX
FileGroup receiptGroup();           // TR, AT, TX, AX
FileGroup procurementGroup();       // ARQUIVOS_LICITACOES: LI, PE, CL, MC, LT, TL, DL
FileGroup contractGroup();          // ARQUIVOS_CONTRATOS: CO, CT
FileGroup expenseDocumentGroup();   // DOCUMENTOS_DESPESA: NE, LQ, NF, IF, NP, PF, CP
FileGroup expenseDocumentIIGroup(); // DOCUMENTOS_DESPESA_II: AE, EF, RP, DP, EL, EG, XD, XE
FileGroup creditGroup();            // CREDITOS_ADICIONAIS: CA, FA, RT, DT
FileGroup otherMonthlyGroup();      // OUTROS_MENSAIS: CF, DA, VI
FileGroup worksGroup();             // ARQUIVOS_OBRAS_ENGENHARIA: OS
FileGroup payrollListingGroup();    // ARQUIVOS_FOLHA: the nine .CPF names, listed only
FileGroup assetGroup();             // ARQUIVOS_PATRIMONIO: BP, BO, RB, BN
FileGroup responsiblesGroup();      // RC

// The groups' operations, for a run whose fields are set (ExportRun::prepare):
// each writes its group's files for the run's inputs, whatever the group's box.
void ARQUIVOS_ORCAMENTO(RunContext& run, const QString& pasta); // "00", or empty: month folder
void ARQUIVOS_BASICOS(RunContext& run);
void BALANCETES(RunContext& run);
void TALOES_RECEITA(RunContext& run);
void ARQUIVOS_LICITACOES(RunContext& run);
void ARQUIVOS_CONTRATOS(RunContext& run);
void DOCUMENTOS_DESPESA(RunContext& run);
void DOCUMENTOS_DESPESA_II(RunContext& run);
void CREDITOS_ADICIONAIS(RunContext& run);
void OUTROS_MENSAIS(RunContext& run);
void ARQUIVOS_OBRAS_ENGENHARIA(RunContext& run);
void ARQUIVOS_FOLHA(RunContext& run);
void ARQUIVOS_PATRIMONIO(RunContext& run);
void ARQUIVO_RESPONSAVEIS(RunContext& run);

} // namespace kavra
