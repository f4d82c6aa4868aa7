/*
 * Routes every dialog to the fixture's recorder for the fixture's lifetime, then closes the
 * connection; open() creates a fresh program folder and connects.
 */
#include "FormsFixture.h"

#include "data/Connection.h"

namespace kavra::test {

FormsFixture::FormsFixture() {
    app::Dialogs::install(&dialogs);
}

FormsFixture::~FormsFixture() {
    app::Dialogs::install(nullptr);
    Connection::close();
}

bool FormsFixture::open(bool demo) {
    // emplace destroys any earlier ProgramFixture before making the new one.
    m_program.emplace();
    return m_program->withConnection(demo);
}

} // namespace kavra::test
