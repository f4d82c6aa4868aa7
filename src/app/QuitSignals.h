#pragma once

#include <functional>

namespace kavra::app {

// SIGTERM and SIGINT (a console's close or Ctrl-C on Windows) call `quit` on
// the GUI thread, once; a second signal ends the program at once. Call it
// after the database connection is open: the database library sets handlers
// of its own when it loads, and these must replace them.
void onTerminationSignals(std::function<void()> quit);

} // namespace kavra::app
