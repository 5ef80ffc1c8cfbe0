#pragma once

#include "editor/KnobGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

class ParameterSlider;

// The drawing style of the whole window: engraved knobs with a zoned value arc, flat buttons
// with a hard offset shadow, and smaller label text than the framework's default.
class KestrinLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KestrinLookAndFeel();
    ~KestrinLookAndFeel() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    juce::Font getLabelFont (juce::Label& label) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

    // Registers a knob's value-arc colours. Only the first registration of a knob counts, so
    // a knob's colours are fixed once the editor has built it.
    void setColorZones (const ParameterSlider* slider, knob::ZoneMap zones);

    // Keyed by object identity: the look and feel never dereferences the keys.
    std::map<const juce::Slider*, knob::ZoneMap> colorZones;
    float fontHeight = 16.0f;

    static constexpr const char* typefaceName = "Liberation Sans";

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestrinLookAndFeel)
};
