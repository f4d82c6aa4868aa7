#include "export/CommitmentSupplier.h"

namespace kavra {

namespace {
constexpr int kSeqFornecedorInexistente = 30;
} // namespace

QString commitmentId(const Row& r) {
    return QStringLiteral("EMPENHO: ") + r.text(QStringLiteral("NEMPG")) +
           QStringLiteral(" ENT: ") + r.text(QStringLiteral("EMPRESA"));
}

bool missingSupplier(const Row& r, FileWriter& out) {
    if (!r.isNull(QStringLiteral("FORNECEDOR")))
        return false;
    // One entry per commitment in the log; every file that carries it ends
    // "Dados incorretos".
    out.error(kSeqFornecedorInexistente, kTipoEmpenho, commitmentId(r),
              QStringLiteral("FORNECEDOR NÃO CADASTRADO, CÓDIGO: ") + r.text(QStringLiteral("CODIF")),
              QStringLiteral("CORRIJA NO MODULO \"CONTAS\" O FORNECEDOR DO EMPENHO"));
    return true;
}

} // namespace kavra
