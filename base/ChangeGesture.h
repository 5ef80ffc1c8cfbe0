#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A change gesture held open across several events, as a drag is from mouse-down to mouse-up.
// Hosts record touch and latch automation and group undo steps by gestures, and VST3 wants
// every value a plug-in sends to sit between a begin and an end of the same parameter.
// Ending twice is harmless, and a gesture still open when its owner goes away is ended then:
// an editor closed in the middle of a drag leaves no gesture open in the host.
class ChangeGesture
{
public:
    ChangeGesture() = default;
    ~ChangeGesture();

    // Ends a gesture still open on another parameter first; one already open on this one stays.
    void Begin (juce::AudioProcessorParameter& parameter);
    // Only while open; a write outside a gesture is dropped rather than sent bare.
    void Write (float normalised);
    void End();

    bool IsOpen() const { return parameter != nullptr; }

private:
    juce::AudioProcessorParameter* parameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ChangeGesture)
};

// One complete gesture around a single write: a click, a wheel step, a typed value.
void WriteInGesture (juce::AudioProcessorParameter& parameter, float normalised);
