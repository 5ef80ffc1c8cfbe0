#pragma once

namespace kestrin::test
{
// Mouse and keyboard input as a user gives it, made by the X server's XTest extension: the
// server delivers it to whichever window is under the pointer, the plug-in's own child window
// included, with the modifier state a real keyboard would give. Coordinates are the screen's.
class FakeInput
{
public:
    enum class Key
    {
        alt,
        control
    };

    static constexpr int leftButton = 1;
    static constexpr int wheelUp = 4;

    FakeInput();
    ~FakeInput();
    FakeInput (const FakeInput&) = delete;
    FakeInput& operator= (const FakeInput&) = delete;

    // False without a display or without XTest on it.
    bool IsAvailable() const { return display != nullptr; }

    void MoveTo (int x, int y);
    void Press (int button);
    void Release (int button);
    void PressKey (Key key);
    void ReleaseKey (Key key);
    // Digits, '.', '+', '-' and '\n' for Return: what a number field takes.
    void Type (const char* text);

private:
    void key (Key key, bool down);
    void tap (unsigned long keysym);

    // Xlib's Display, kept opaque so that Xlib's macros stay out of the JUCE side.
    void* display = nullptr;
};
} // namespace kestrin::test
