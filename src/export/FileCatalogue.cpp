/*
 * Maps five-character catalogue codes to the descriptions of the export files. The code is built
 * from the first two characters of a file name and the last three of its extension.
 * DescricaoArquivo uses it to name any file, falling back to a fixed text. isExportFileOf uses it,
 * together with the month stamp and the name's shape, to decide whether a month folder's file is
 * one of the export files.
 */
#include "export/FileCatalogue.h"

#include <QFileInfo>
#include <QHash>

namespace kavra {

namespace {
// The table is a function-local static, so it is built once, on first use, and C++ makes that
// first initialisation thread-safe even when several callers reach it at the same time.
const QHash<QString, QString>& catalogue() {
    static const QHash<QString, QString> table = [] {
        // Each row is {code, description}. A code is the two-letter file prefix followed by the
        // extension's three letters without the dot, so "BR" with ".BAL" is "BRBAL".
        static const char* const rows[][2] = {
            {"GEBAS", "GESTORES"},
            {"ORBAS", "ÓRGÃOS"},
            {"UOBAS", "UNIDADES ORÇAMENTÁRIAS"},
            {"CBBAS", "CONTAS BANCÁRIAS DO MUNICÍPIO"},
            {"XCBAS", "CONTAS EXTRA-ORÇAMENTÁRIAS"},
            {"UGBAS", "UNIDADES GESTORAS"},
            {"ODBAS", "ORDENADORES DE DESPESAS"},
            {"DOORC", "DADOS DO ORÇAMENTO"},
            {"REORC", "ORÇAMENTO DE RECEITAS POR CATEG. ECONÔMICA"},
            {"DEORC", "ORÇAMENTO DE DESPESAS POR CATEG. ECONÔMICA"},
            {"PAORC", "ORÇAMENTO DE DESPESAS POR PROJETOS E ATIVIDADES"},
            {"EPORC", "ELEMENTOS DE DESPESAS POR PROJETOS E ATIVIDADES"},
            {"PGORC", "PROGRAMAS DE GOVERNO"},
            {"BRBAL", "BALANCETES DE RECEITAS ORÇAMENTÁRIAS"},
            {"BDBAL", "BALANCETES DE DESPESAS ORÇAMENTÁRIAS"},
            {"RXBAL", "BALANCETES DE RECEITAS EXTRA-ORÇAMENTÁRIAS"},
            {"DXBAL", "BALANCETES DE DESPESAS EXTRA-ORÇAMENTÁRIAS"},
            {"TRDCR", "TALÕES DE RECEITAS ORÇAMENTÁRIAS"},
            {"ATDCR", "ANULAÇÕES DE TALÕES DE RECEITAS ORÇAMENTÁRIAS"},
            {"TXDCR", "TALÕES DE RECEITAS EXTRA-ORÇAMENTÁRIAS"},
            {"AXDCR", "ANULAÇÕES DE TALÕES DE RECEITAS EXTRA-ORÇAMENTÁRIAS"},
            {"LILCO", "PROCESSOS ADMINISTRATIVOS PARA ARQUISIÇÕES DE BENS E SERVIÇOS"},
            {"PELCO", "PUBLICAÇÕES DE PROCS. ADMIN. PARA AQUISIÇÕES DE BENS E SERVIÇOS"},
            {"CLLCO", "COMISSÕES DE LICITAÇÃO"},
            {"MCLCO", "MEMBROS DAS COMISSÕES DE LICITAÇÃO"},
            {"LTLCO", "LICITANTES E FORNECEDORES DE BENS E SERVIÇOS"},
            {"TLLCO", "ITENS QUE COMPÕEM OS BENS E SERVIÇOS"},
            {"DLLCO", "DOTAÇÕES UTILIZADAS PARA AQUISIÇÃO DE BENS E SERVIÇOS"},
            {"COLCO", "CONTRATOS"},
            {"CTLCO", "CONTRATADOS"},
            {"NEDCD", "NOTAS DE EMPENHOS"},
            {"LQDCD", "LIQUIDAÇÕES"},
            {"NFDCD", "NOTAS FISCAIS"},
            {"IFDCD", "ITENS DAS NOTAS FISCAIS"},
            {"NPDCD", "NOTAS DE PAGAMENTOS"},
            {"PFDCD", "NOTAS DE PAGAMENTOS DAS FOLHAS"},
            {"CPDCD", "CHEQUES DAS NOTAS DE PAGAMENTOS"},
            {"AEDCD", "NOTAS DE ANULAÇÕES DE EMPENHOS"},
            {"EFDCD", "ESTORNOS E TRANSFERÊNCIAS FINANCEIRAS"},
            {"RPDCD", "ORIGENS DE RECURSOS PARA EMPENHOS"},
            {"DPDCD", "DEDUÇÕES DE NOTAS DE PAGAMENTOS"},
            {"ELDCD", "ESTORNOS DE LIQUIDAÇÃO"},
            {"EGDCD", "ESTORNOS DE PAGAMENTOS"},
            {"XDDCD", "DESPESAS EXTRA-ORÇAMENTÁRIAS"},
            {"XEDCD", "ESTORNOS DE DESPESAS EXTRA-ORÇAMENTÁRIAS"},
            {"CACRD", "ABERTURA DE CRÉDITOS ADICIONAIS"},
            {"FACRD", "FONTES PARA ABERT. DE CRÉDITO POR ANULAÇÃO DE DOTAÇÃO"},
            {"RTCRD", "REMANEJAMENTOS, TRANSPOSIÇÕES E TRANSFERÊNCIAS DE DOTAÇÕES"},
            {"DTCRD", "DESTINAÇÃO DE REMANEJAM., TRANSPOSIÇÕES E TRANSF. DE DOTAÇÃO"},
            {"CFOUT", "CONVÊNIOS FIRMADOS"},
            {"DAOUT", "DIÁRIAS"},
            {"VIOUT", "VARIAÇÕES INDEPENDENTES DA EXECUÇÃO ORÇAMENTÁRIA"},
            {"OSOSE", "OBRAS MUNICIPAIS OU SERVIÇOS DE ENGENHARIA"},
            {"APCPF", "AGENTES PÚBLICOS MUNICIPAIS"},
            {"DSCPF", "DESLIGAMENTOS DE AGENTES PÚBLICOS"},
            {"RACPF", "REINGRESSOS DE AGENTES PÚBLICOS"},
            {"IRCPF", "ITENS REMUNERATÓRIOS"},
            {"ERCPF", "EXTINÇÃO DE ITENS REMUNERATÓRIOS"},
            {"CRCPF", "CONCESSÃO DE ITENS REMUNERATÓRIOS A AGENTES. PÚBLICOS"},
            {"SRCPF", "SUSPENSÃO DE ITENS REMUNERATÓRIOS A AGENTES. PÚBLICOS"},
            {"FPCPF", "FOLHAS DE PAGAMENTOS"},
            {"AFCPF", "AGENTES PÚBLICOS DA FOLHA"},
            {"BPPAT", "BENS INCORPORADOS AO PATRIMÔNIO DO MUNICÍPIO"},
            {"BOPAT", "CONTROLE DE BENS POR UNIDADES ORÇAMENTÁRIAS"},
            {"RBPAT", "REAVALIAÇÕES E BAIXAS DE BENS DO MUNICÍPIO"},
            {"BNPAT", "CONTROLE DE BENS POR NOTAS DE EMPENHOS"},
            {"RCCTR", "RESPONSÁVEIS PELA GERAÇÃO E ENVIO DE CONTAS MENSAIS"},
        };
        QHash<QString, QString> t;
        // Codes are plain ASCII and go through QLatin1String. The descriptions hold accented
        // letters, so they are read as UTF-8; with Latin-1 they would come out garbled.
        for (const auto& r : rows)
            t.insert(QLatin1String(r[0]), QString::fromUtf8(r[1]));
        return t;
    }();
    return table;
}
} // namespace

// Only the base name counts: a directory part is dropped first, so a full path gives the same
// description as its bare file name.
QString DescricaoArquivo(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    // Example: "C:/x/br201103.bal" gives "br201103.bal"; left(2) "br" plus right(3) "bal",
    // upper-cased, is "BRBAL". A name shorter than five characters overlaps or yields a short
    // code, which simply finds no entry.
    const QString code = (name.left(2) + name.right(3)).toUpper();
    return catalogue().value(code, QStringLiteral("DESCRIÇÃO NÃO LOCALIZADA"));
}

// Example with stamp "201103": "BR201103.BAL" is 12 characters, its characters 2 to 7 are
// "201103", its character 8 is '.', and "BR" plus "BAL" is a catalogue code, so it passes. Unlike
// DescricaoArquivo, nothing is upper-cased here, so "br201103.bal" does not match, and the name
// must be a bare file name, not a path.
bool isExportFileOf(const QString& fileName, const QString& stamp) {
    return fileName.size() == 12 && fileName.mid(2, 6) == stamp &&
           fileName.at(8) == QLatin1Char('.') &&
           catalogue().contains(fileName.left(2) + fileName.right(3));
}

} // namespace kavra
