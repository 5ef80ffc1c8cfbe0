/*
 * Converts between a processor's parameters and a preset's <settings> element, and compares the
 * two. CaptureSettings writes each parameter's normalised value with four decimals. PresetValueFor
 * reads a value back, clamped or defaulted. ApplySettingsWithGestures and MatchesSettings both
 * read through PresetValueFor, so a value that was applied is the same value that is later
 * compared. MatchesSettings allows for the rounding of the four stored decimals.
 */
#include "PresetParameters.h"

#include "AudioProcessorKestrin.h"
#include "ChangeGesture.h"
#include "NumberText.h"

#include <cmath>

namespace kestrin
{
namespace
{
// Half a step of the four stored decimals, with room for float rounding.
constexpr float storedPrecision = 0.00006f;

// Only parameters that are AudioProcessorParameterWithID have an ID to use as an attribute name,
// so every function here skips the others: they are never captured, applied or compared.
template <typename Processor, typename Function>
void forEachParameterWithID (Processor& processor, Function&& function)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            function (*withID);
}
} // namespace

std::unique_ptr<juce::XmlElement> CaptureSettings (const juce::AudioProcessor& processor)
{
    auto settings = std::make_unique<juce::XmlElement> ("settings");

    forEachParameterWithID (processor,
                            [&] (juce::AudioProcessorParameterWithID& parameter)
                            {
                                settings->setAttribute (
                                    parameter.getParameterID(),
                                    juce::String (formatFixed ((double) parameter.getValue(), 4)));
                            });

    return settings;
}

float PresetValueFor (const juce::XmlElement& settings, const juce::AudioProcessorParameterWithID& parameter)
{
    if (! settings.hasAttribute (parameter.getParameterID()))
        return parameter.getDefaultValue();

    const auto value = (float) settings.getDoubleAttribute (parameter.getParameterID());
    // A NaN fails the comparison and lands on 0. For example, "1.2" gives 1.0 and "-0.3" gives
    // 0.0.
    return value > 0.0f ? std::min (value, 1.0f) : 0.0f;
}

void ApplySettingsWithGestures (juce::AudioProcessor& processor, const juce::XmlElement& settings)
{
    forEachParameterWithID (processor, [&] (juce::AudioProcessorParameterWithID& parameter)
                            { WriteInGesture (parameter, PresetValueFor (settings, parameter)); });

    // Only the Kestrin processor offers RequestRecalculation, and it runs after every parameter
    // has been written, so the recalculation sees the whole preset. Other processors get only the
    // parameter writes.
    if (auto* kestrinProcessor = dynamic_cast<juce::AudioProcessorKestrin*> (&processor))
        kestrinProcessor->RequestRecalculation();
}

bool MatchesSettings (const juce::AudioProcessor& processor, const juce::XmlElement& settings)
{
    bool matches = true;

    forEachParameterWithID (processor,
                            [&] (juce::AudioProcessorParameterWithID& parameter)
                            {
                                // Once one parameter differs, the && stops calling PresetValueFor
                                // for the rest. Example: a live 0.12346 stored as "0.1235" differs
                                // by 0.00004, which is under 0.00006, so it still matches.
                                matches = matches &&
                                          std::abs (parameter.getValue() -
                                                    PresetValueFor (settings, parameter)) < storedPrecision;
                            });

    return matches;
}
} // namespace kestrin
