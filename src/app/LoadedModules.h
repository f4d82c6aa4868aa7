#pragma once

#include <QStringList>

namespace kavra::app {

// The full paths of the modules loaded in this process: the program itself
// first, then every shared library, each once, in load order.
QStringList loadedModules();

} // namespace kavra::app
