/*
 * Centres a window in its screen's available area; without a screen it stays put.
 */
#include "widgets/ScreenPlacement.h"

#include <QScreen>
#include <QWidget>

namespace kavra {

void centreOnScreen(QWidget* window) {
    if (const QScreen* s = window->screen())
        window->move(s->availableGeometry().center() - window->rect().center());
}

} // namespace kavra
