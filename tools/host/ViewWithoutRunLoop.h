#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kestrin::host
{
// A VST3 plug-in's editor embedded in a parent X window by a host that has no run loop to
// offer: no plug-in frame at all, so the plug-in's own message thread has to serve the window.
// JUCE's VST3 hosting always hands its run loop over, so this talks to the module directly:
// a second edit controller from the bundle's factory, connected to the hosted component.
class ViewWithoutRunLoop
{
public:
    ViewWithoutRunLoop (juce::AudioPluginInstance& plugin, const juce::File& bundle,
                        unsigned long parentWindow);
    ~ViewWithoutRunLoop();

    ViewWithoutRunLoop (const ViewWithoutRunLoop&) = delete;
    ViewWithoutRunLoop& operator= (const ViewWithoutRunLoop&) = delete;

    // Empty when the view is attached; otherwise what went wrong.
    const juce::String& Error() const { return error; }

    // The view's size as the plug-in reports it.
    juce::Rectangle<int> Size() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
    juce::String error;
};
} // namespace kestrin::host
