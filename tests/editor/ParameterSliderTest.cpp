/*
 * Tests how ParameterSlider binds to a processor parameter through Assign: the slider's range and
 * step, its text and its double-click default come from the parameter, and its drag sensitivity
 * from the modifier keys held when a drag starts.
 */
#include "editor/ParameterSlider.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Parameter = juce::AudioParameterFloatKestrin;

struct RangeCase
{
    const char* name;
    // A getter rather than a pointer, because the table is built before any test's processor
    // exists.
    std::function<Parameter*(MainAudioProcessor&)> parameter;
    double maximum, interval;
};

class KnobRange : public ::testing::TestWithParam<RangeCase>
{
protected:
    MainAudioProcessor processor;
};

TEST_P (KnobRange, CoversTheParametersNamedPositions)
{
    const auto& c = GetParam();
    ParameterSlider knob;
    knob.Assign (c.parameter (processor), juce::Slider::RotaryVerticalDrag);

    EXPECT_DOUBLE_EQ (knob.getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ (knob.getMaximum(), c.maximum);
    EXPECT_DOUBLE_EQ (knob.getInterval(), c.interval);
}

// Mode parameters span only their names: five names in steps of 1/9 end at 4/9, and two names end
// at the first step, 1/9.
INSTANTIATE_TEST_SUITE_P (
    Parameters, KnobRange,
    ::testing::Values (RangeCase{ "continuousFrequency", [] (MainAudioProcessor& p) { return p.hpFreq; }, 1.0,
                                  0.0 },
                       RangeCase{ "fiveNamesOverTenSteps", [] (MainAudioProcessor& p) { return p.hpMode; },
                                  4.0 / 9, 1.0 / 9 },
                       RangeCase{ "sixNamesOverThirtySteps",
                                  [] (MainAudioProcessor& p) { return p.lfoShape[0]; }, 5.0 / 29, 1.0 / 29 },
                       RangeCase{ "seventeenNamesOverSeventeenSteps",
                                  [] (MainAudioProcessor& p) { return p.lfoMode[1]; }, 1.0, 1.0 / 16 },
                       RangeCase{ "twoNamesOverTenSteps", [] (MainAudioProcessor& p) { return p.filterMode; },
                                  1.0 / 9, 1.0 / 9 }),
    [] (const auto& test) { return std::string (test.param.name); });

class BoundKnob : public ::testing::Test
{
protected:
    void SetUp() override { knob.Assign (processor.lpFreq, juce::Slider::RotaryVerticalDrag); }
    // currentModifiers is global, so it is cleared for later tests.
    void TearDown() override { juce::ModifierKeys::currentModifiers = {}; }

    MainAudioProcessor processor;
    ParameterSlider knob;
};

TEST_F (BoundKnob, ShowsTheParametersOwnText)
{
    for (const double value : { 0.0, 0.37, 1.0 })
        EXPECT_EQ (knob.getTextFromValue (value),
                   juce::String (processor.lpFreq->GetValueAsText ((float) value)));
}

TEST_F (BoundKnob, ResetsToTheParametersDefault)
{
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), (double) processor.lpFreq->GetDefaultVal());
}

TEST_F (BoundKnob, DragsTenTimesFinerWithAlt)
{
    const std::pair<juce::ModifierKeys, int> cases[] = {
        { {}, 250 },
        { juce::ModifierKeys (juce::ModifierKeys::altModifier), 2500 },
        { juce::ModifierKeys (juce::ModifierKeys::shiftModifier), 250 },
    };

    for (const auto& [modifiers, distance] : cases)
    {
        juce::ModifierKeys::currentModifiers = modifiers;
        // onDragStart reads the current modifiers, so each case sets them first; 250 is the plain
        // drag distance, alt makes it 2500 and shift leaves it.
        knob.onDragStart();
        EXPECT_EQ (knob.getMouseDragSensitivity(), distance) << modifiers.getRawFlags();
    }

    EXPECT_FALSE (knob.getVelocityBasedMode());
}
} // namespace
