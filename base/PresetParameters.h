#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kestrin
{
// The processor's parameters as a preset's <settings> element: every parameter with an ID,
// in the processor's order, as its normalised value with four decimals (as the state does),
// and nothing descriptive.
std::unique_ptr<juce::XmlElement> CaptureSettings (const juce::AudioProcessor& processor);

// The value a preset gives a parameter: its attribute clamped to 0..1 (text that is not a
// number gives 0, as in the state), or the parameter's default where the preset names no
// value, so a preset always sets the whole plug-in.
float PresetValueFor (const juce::XmlElement& settings, const juce::AudioProcessorParameterWithID& parameter);

// Moves every parameter to the preset's value as the editor moves a knob: each inside its own
// change gesture, notifying the host, so automation, undo and generic views follow.
void ApplySettingsWithGestures (juce::AudioProcessor& processor, const juce::XmlElement& settings);

// Whether every parameter still holds the preset's value, to the state's four decimals.
bool MatchesSettings (const juce::AudioProcessor& processor, const juce::XmlElement& settings);
} // namespace kestrin
