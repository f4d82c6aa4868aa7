#pragma once

class QComboBox;

namespace kavra::app {

// A drop-down of codes whose code changes only when the user picks one: Up and
// Down move to the next or previous field, PageUp, PageDown, Home, End and the
// wheel do nothing; Alt+Down (or F4) opens the list.
void keepCodeStill(QComboBox* box);

} // namespace kavra::app
