#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace kavra::app {

// One entry of the main menu: its group, caption and what it opens. Group and
// caption carry their mnemonic ("&"), one letter of its own within the menu.
struct MenuEntry {
    QString group;
    QString caption;
    std::function<void(QWidget* parent)> open;
};

// The entries in menu order; each appears once its form exists.
QList<MenuEntry> menuEntries();

} // namespace kavra::app
