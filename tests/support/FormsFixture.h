#pragma once

#include "RecordingDialogs.h"
#include "TestDatabase.h"

#include <optional>

namespace kavra::test {

// What a form test stands on: every dialog answered by `dialogs` while the
// fixture lives and, once opened, a program folder with a fresh database and
// the program's connection on it. Closed, and the dialogs given back, when it goes.
class FormsFixture {
public:
    FormsFixture();
    ~FormsFixture();
    FormsFixture(const FormsFixture&) = delete;
    FormsFixture& operator=(const FormsFixture&) = delete;

    bool open(bool demo = false);
    ProgramFixture& program() { return *m_program; }

    RecordingDialogs dialogs;

private:
    std::optional<ProgramFixture> m_program;
};

} // namespace kavra::test
