/*
 * Makes pointer, button and key input through the XTest extension, on an Xlib connection that is
 * opened in the constructor and closed in the destructor. Every method returns without effect when
 * that connection is missing. Each request is flushed at once, so it reaches the server without
 * waiting for later requests.
 */
#include "FakeInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

// Xlib only, like the screen grab: its macros would clash with JUCE's names.

namespace kestrin::test
{
namespace
{
// Turns the opaque pointer back into Xlib's type; it is only meaningful for a value that
// XOpenDisplay returned.
Display* xDisplay (void* display)
{
    return static_cast<Display*> (display);
}
} // namespace

FakeInput::FakeInput()
{
    // A connection of its own: XTest input goes through the server like a device's, so neither
    // the host's nor the plug-in's connection has to know where it came from.
    display = XOpenDisplay (nullptr);

    // These outputs of the query matter only for deciding whether XTest is present.
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    // A display without XTest is closed and nulled, so IsAvailable reports false and every method
    // does nothing.
    if (display != nullptr &&
        ! XTestQueryExtension (xDisplay (display), &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (xDisplay (display));
        display = nullptr;
    }
}

FakeInput::~FakeInput()
{
    if (display != nullptr)
        XCloseDisplay (xDisplay (display));
}

void FakeInput::MoveTo (int x, int y)
{
    if (display == nullptr)
        return;

    // Screen -1 means the screen the pointer is on, and CurrentTime sends the event without delay.
    XTestFakeMotionEvent (xDisplay (display), -1, x, y, CurrentTime);
    XFlush (xDisplay (display));
}

void FakeInput::Press (int button)
{
    if (display == nullptr)
        return;

    // The button numbers are Xlib's, for example 1 for left and 4 for wheel up, as the header
    // names them.
    XTestFakeButtonEvent (xDisplay (display), (unsigned) button, True, CurrentTime);
    XFlush (xDisplay (display));
}

void FakeInput::Release (int button)
{
    if (display == nullptr)
        return;

    XTestFakeButtonEvent (xDisplay (display), (unsigned) button, False, CurrentTime);
    XFlush (xDisplay (display));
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

    // Only two keys exist: alt maps to the left Alt keysym and control to the left Control keysym,
    // and the server's keymap turns that into a keycode.
    const auto code = XKeysymToKeycode (xDisplay (display), k == Key::alt ? XK_Alt_L : XK_Control_L);
    XTestFakeKeyEvent (xDisplay (display), code, down ? True : False, CurrentTime);
    XFlush (xDisplay (display));
}

void FakeInput::Type (const char* text)
{
    for (const char* c = text; *c != 0; ++c)
    {
        // Characters outside this set are skipped. For example, "1.5\n" taps 1, period, 5 and
        // Return, while '+' uses the keypad's plus keysym.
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

    const auto code = XKeysymToKeycode (xDisplay (display), (KeySym) keysym);
    // A press followed at once by a release of the same keycode, so no key is left held down.
    XTestFakeKeyEvent (xDisplay (display), code, True, CurrentTime);
    XTestFakeKeyEvent (xDisplay (display), code, False, CurrentTime);
    XFlush (xDisplay (display));
}
} // namespace kestrin::test
