#pragma once

class QWidget;

namespace kavra {

// Puts a window in the middle of the screen it is on (the forms open centred,
// whatever the window manager would choose).
void centreOnScreen(QWidget* window);

} // namespace kavra
