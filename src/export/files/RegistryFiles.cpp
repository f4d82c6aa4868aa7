#include "export/ExportRun.h"

namespace kavra {

void ExportRun::ARQUIVOS_BASICOS() {
    
}

} // namespace kavra
