#include "export/ExportRun.h"

namespace kavra {

void ExportRun::ARQUIVOS_ORCAMENTO(const QString& pasta) {
    (void)pasta;
}

} // namespace kavra
