/*
 * Creates the protocol atoms on the X server by interning every listed name with only_if_exists
 * False. It uses a connection of its own, closed right after, and the atoms outlive that
 * connection. When no display can be opened it does nothing.
 */
#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <iterator>

void CreateWindowManagerAtoms()
{
    static const char* const names[] = { "WM_PROTOCOLS",
                                         "WM_TAKE_FOCUS",
                                         "WM_DELETE_WINDOW",
                                         "WM_CHANGE_STATE",
                                         "WM_STATE",
                                         "_NET_WM_PING",
                                         "_NET_WM_WINDOW_TYPE",
                                         "_NET_WM_STATE",
                                         "_NET_WM_STATE_HIDDEN",
                                         "_NET_FRAME_EXTENTS",
                                         "_NET_WM_WINDOW_TYPE_NORMAL" };

    // Atoms live as long as the server, whoever made them.
    if (auto* display = XOpenDisplay (nullptr))
    {
        Atom atoms[std::size (names)];
        // All names are interned in one call; the returned atom values are not used.
        XInternAtoms (display, const_cast<char**> (names), (int) std::size (names), False, atoms);
        XCloseDisplay (display);
    }
}
