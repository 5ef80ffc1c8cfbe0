#pragma once

#include "base/AudioParameterFloatKestrin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// A knob bound to one parameter. It works in the parameter's normalised units and shows the
// parameter's own value text; it does not listen to the parameter itself: the editor pushes
// values both ways, so the knob never fights the host over gestures.
class ParameterSlider : public juce::Slider
{
public:
    ParameterSlider();
    ~ParameterSlider() override;

    // Binds the knob and fits its range to the parameter: a mode parameter's knob covers
    // only its named modes, one step each, even where the parameter reserves more steps.
    void Assign (juce::AudioParameterFloatKestrin* param, juce::Slider::SliderStyle sliderStyle);

    void resized() override;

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

    std::optional<float> modulatedValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
