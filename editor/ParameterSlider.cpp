/*
 * Binds a rotary knob to one parameter. Assign sets the knob's range from the parameter's step
 * count, takes its value text from the parameter, and sets up dragging and reset. Drags open and
 * close a ChangeGesture through the slider's drag hooks, and SendToParameter writes into that
 * gesture while it is open. Assign must run before the knob is used, since the text function and
 * the reset value read the parameter.
 */
#include "editor/ParameterSlider.h"

namespace
{
constexpr int textBoxWidth = 100;
constexpr int textBoxHeight = 20;
constexpr juce::uint32 valueTextColour = 0xff909090;
} // namespace

ParameterSlider::ParameterSlider()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

ParameterSlider::~ParameterSlider() = default;

void ParameterSlider::Assign (juce::AudioParameterFloatKestrin* param, juce::Slider::SliderStyle sliderStyle)
{
    parameter = param;
    setSliderStyle (sliderStyle);

    textFromValueFunction = [this] (double value)
    { return juce::String (parameter->GetValueAsText ((float) value)); };

    fitRangeToParameter();

    setTextBoxStyle (juce::Slider::TextBoxBelow, true, textBoxWidth, textBoxHeight);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (valueTextColour));

    // Velocity mode stays off; the parameters only make sure a modifier cannot switch it on.
    setVelocityModeParameters (0.05, 1, 0.1, false,
                               static_cast<juce::ModifierKeys::Flags> (juce::ModifierKeys::ctrlModifier |
                                                                       juce::ModifierKeys::altModifier));
    setVelocityBasedMode (false);

    onDragStart = [this]
    {
        const bool fine = juce::ModifierKeys::currentModifiers.isAltDown();
        // Read once at the start of each drag, so pressing Alt mid-drag waits for the next one;
        // full travel takes 250 px of mouse movement, or 2500 with Alt.
        setMouseDragSensitivity (fine ? fineDragDistance : dragDistance);
    };

    setDoubleClickReturnValue (true, (double) parameter->GetDefaultVal(), juce::ModifierKeys::ctrlModifier);
}

void ParameterSlider::fitRangeToParameter()
{
    const int steps = parameter->GetNumberOfModeStepsAllocated();
    const auto names = (int) parameter->GetModeNames().size();
    const bool isMode = parameter->translation == juce::AudioParameterFloatKestrin::Mode;

    if (isMode && names >= 2 && steps >= 2)
    {
        // A mode parameter with 3 names and 8 allocated steps gets the range 0 to 2/7 in steps of
        // 1/7, so the knob stops only on the three named positions.
        setRange (0.0, (double) (names - 1) / (steps - 1), 1.0 / (steps - 1));
    }
    else if (steps >= 2)
    {
        // Also where a mode parameter has too few names or steps to give a usable range.
        setRange (0.0, 1.0, 1.0 / (steps - 1));
    }
    else
    {
        // With one step or none the knob is continuous.
        setRange (0.0, 1.0, 0.0);
    }
}

void ParameterSlider::startedDragging()
{
    if (parameter != nullptr)
        gesture.Begin (*parameter);
}

void ParameterSlider::stoppedDragging()
{
    gesture.End();
}

void ParameterSlider::SendToParameter (float normalised)
{
    if (parameter == nullptr)
        return;

    if (gesture.IsOpen())
        gesture.Write (normalised);
    else
        WriteInGesture (*parameter, normalised);
}

void ParameterSlider::resized()
{
    juce::Slider::resized();
}

void ParameterSlider::ShowModulatedValue (std::optional<float> normalised)
{
    // A marker that moves by less than this would not move a pixel on the largest knob at 200 %.
    constexpr float unseenChange = 0.0005f;

    // Smaller changes are dropped without being stored, so a slow drift repaints once it is far
    // enough from the last value shown: 0.5000 then 0.5003 is skipped, but 0.5006 repaints.
    if (normalised.has_value() == modulatedValue.has_value() &&
        (! normalised.has_value() || std::abs (*normalised - *modulatedValue) < unseenChange))
        return;

    modulatedValue = normalised;
    repaint();
}
