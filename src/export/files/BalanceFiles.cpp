#include "export/ExportRun.h"

namespace kavra {

void ExportRun::BALANCETES() {
    
}

} // namespace kavra
