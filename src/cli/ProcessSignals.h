#pragma once

namespace kavra {
class ExportRun;
}

namespace kavra::cli {

// Ctrl-C asks the run to stop after the current file; a second one ends the
// program at once. Pass nullptr to restore the default.
void handleInterrupt(ExportRun* run);

// A reader that goes away (kavra-export | head -1) must not kill the run: the
// failed write is reported instead.
void ignoreBrokenPipe();

} // namespace kavra::cli
