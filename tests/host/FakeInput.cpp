#include "FakeInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// Xlib only, like the screen grab: its macros would clash with JUCE's names.

namespace kestrin::test
{
FakeInput::FakeInput()
{
    // A connection of its own: XTest input goes through the server like a device's, so neither
    // the host's nor the plug-in's connection has to know where it came from.
    display = XOpenDisplay (nullptr);

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (display != nullptr && ! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (display);
        display = nullptr;
    }
}

FakeInput::~FakeInput()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

void FakeInput::MoveTo (int x, int y)
{
    if (display == nullptr)
        return;

    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XFlush (display);
}

void FakeInput::Press (int button)
{
    if (display == nullptr)
        return;

    XTestFakeButtonEvent (display, (unsigned) button, True, CurrentTime);
    XFlush (display);
}

void FakeInput::Release (int button)
{
    if (display == nullptr)
        return;

    XTestFakeButtonEvent (display, (unsigned) button, False, CurrentTime);
    XFlush (display);
}

void FakeInput::PressKey (Key k)
{
    key (k, true);
}

void FakeInput::ReleaseKey (Key k)
{
    key (k, false);
}

void FakeInput::key (Key k, bool down)
{
    if (display == nullptr)
        return;

    const auto code = XKeysymToKeycode (display, k == Key::alt ? XK_Alt_L : XK_Control_L);
    XTestFakeKeyEvent (display, code, down ? True : False, CurrentTime);
    XFlush (display);
}

void FakeInput::Type (const char* text)
{
    for (const char* c = text; *c != 0; ++c)
    {
        if (*c >= '0' && *c <= '9')
            tap ((unsigned long) (XK_0 + (*c - '0')));
        else if (*c == '.')
            tap (XK_period);
        else if (*c == '+')
            tap (XK_KP_Add);
        else if (*c == '-')
            tap (XK_minus);
        else if (*c == '\n')
            tap (XK_Return);
    }
}

void FakeInput::tap (unsigned long keysym)
{
    if (display == nullptr)
        return;

    const auto code = XKeysymToKeycode (display, (KeySym) keysym);
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XFlush (display);
}
} // namespace kestrin::test
