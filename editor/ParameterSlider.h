#pragma once

#include "base/AudioParameterFloatKestrin.h"
#include "base/ChangeGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// A knob bound to one parameter. It works in the parameter's normalised units and shows the
// parameter's own value text; it does not listen to the parameter itself: the editor pushes
// values both ways, so the knob never fights the host over gestures. Every user action on it
// is one change gesture: the framework wraps a drag, a double-click or Ctrl-click reset, a
// wheel step and a typed value alike in a drag start and end, and the knob opens and closes
// its parameter's gesture there.
class ParameterSlider : public juce::Slider
{
public:
    ParameterSlider();
    ~ParameterSlider() override;

    // Binds the knob and fits its range to the parameter: a mode parameter's knob covers
    // only its named modes, one step each, even where the parameter reserves more steps.
    void Assign (juce::AudioParameterFloatKestrin* param, juce::Slider::SliderStyle sliderStyle);

    void resized() override;

    // Sends a value to the parameter inside the knob's open gesture, or inside one of its own
    // when the value came without one (set by accessibility or by a program).
    void SendToParameter (float normalised);
    bool IsInGesture() const { return gesture.IsOpen(); }
    // The value modulation moves the parameter to right now, marked on the ring; nothing
    // while no modulation is routed to it.
    void ShowModulatedValue (std::optional<float> normalised);
    std::optional<float> GetModulatedValue() const { return modulatedValue; }

    // Not owned: the processor owns its parameters and outlives every editor.
    juce::AudioParameterFloatKestrin* parameter = nullptr;

    static constexpr int dragDistance = 250;
    static constexpr int fineDragDistance = 2500;

private:
    void fitRangeToParameter();
    void startedDragging() override;
    void stoppedDragging() override;

    // Ended by its own destructor when the knob goes in the middle of a drag (the editor
    // closed while the mouse is down): the framework sends no drag end then.
    ChangeGesture gesture;

    std::optional<float> modulatedValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
