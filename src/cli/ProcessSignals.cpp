#include "cli/ProcessSignals.h"

#include "export/ExportRun.h"

#include <csignal>

namespace kavra::cli {

namespace {
ExportRun* g_run = nullptr;

extern "C" void onInterrupt(int) {
    if (g_run)
        g_run->requestCancel();
    std::signal(SIGINT, SIG_DFL);
}
} // namespace

void handleInterrupt(ExportRun* run) {
    g_run = run;
    std::signal(SIGINT, run ? onInterrupt : SIG_DFL);
}

void ignoreBrokenPipe() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Windows has no SIGPIPE: a write to a closed pipe already fails with an error.
}

} // namespace kavra::cli
