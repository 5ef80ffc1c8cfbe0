#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kestrin::test
{
// A plug-in window as a DAW makes one: the editor is the content, sized by the plug-in, and
// the window does not own it. No window manager runs, so the native title bar adds nothing.
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : DocumentWindow ("Kestrin Tavrelo Filter", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (40, 30);
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }
};
} // namespace kestrin::test
