#include "base/ChangeGesture.h"

#include <utility>

ChangeGesture::~ChangeGesture()
{
    End();
}

void ChangeGesture::Begin (juce::AudioProcessorParameter& parameterToChange)
{
    if (parameter == &parameterToChange)
        return;

    End();
    parameter = &parameterToChange;
    parameter->beginChangeGesture();
}

void ChangeGesture::Write (float normalised)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (normalised);
}

void ChangeGesture::End()
{
    // Cleared first, so that a host calling back into the editor from endEdit finds it closed.
    if (auto* ending = std::exchange (parameter, nullptr))
        ending->endChangeGesture();
}

void WriteInGesture (juce::AudioProcessorParameter& parameter, float normalised)
{
    ChangeGesture gesture;
    gesture.Begin (parameter);
    gesture.Write (normalised);
}
