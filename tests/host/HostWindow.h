#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kestrin::test
{
// The same bound as the editor's snapshot tests: font rendering may differ a little between
// machines, and the lamps and LFO indicators follow the audio thread, but all of those
// together cover too few pixels to reach it, while a missing panel or the host's black
// background behind an unpainted view are far above it.
constexpr double pictureTolerance = 2.0;

// A plug-in window as a DAW makes one: the content is the plug-in's view, sized by the
// plug-in, and the window does not own it. No window manager runs, so the native title bar
// adds nothing.
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::Component& content);
    ~HostWindow() override;

    unsigned long NativeWindow();
};

// What the X server shows of the content's area in the window, with the plug-in's child
// window in it; invalid when the window is not on screen.
juce::Image Grab (HostWindow& window, juce::Component& content);

// Pumps the host's message loop until the picture the window shows is what is wanted or the
// time runs out; says which, with the last picture read in `shown`.
bool WaitForWindow (HostWindow& window, juce::Component& content,
                    const std::function<bool (const juce::Image&)>& isWanted, juce::Image& shown);

// Pumps the host's message loop until the window shows the reference or the time runs out.
// Returns the last mean difference, or a negative number when the last picture read was not
// the reference's size.
double WaitForPicture (HostWindow& window, juce::Component& content, const juce::Image& reference,
                       juce::Image& shown);
} // namespace kestrin::test
