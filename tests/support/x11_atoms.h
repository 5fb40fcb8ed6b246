#pragma once

// The X server's atom of a name, for the helpers that talk to an X server themselves (the
// start-up probe, the close request of the package tests). Link xcb.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace testing_support {

// The atom named `name`, created if the server has none yet; XCB_ATOM_NONE when the server does
// not answer.
inline xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace testing_support
