#pragma once

class MainAudioProcessor;

namespace juce
{
class AudioParameterFloatKestrin;
}

// What the editor shows to the right of the two filter panels.
enum class SideArea
{
    none,
    lfos,
    stepsweep
};

// A parameter counts as in use once it is more than this far (normalised) from its default,
// so a knob nudged by a hair does not widen the window.
constexpr float inUseThreshold = 0.01f;

bool IsAwayFromDefault (const juce::AudioParameterFloatKestrin& parameter);

// The side area a newly opened editor shows: the panels of the modulation that is in use,
// the LFOs first since they can drive everything the Stepsweep drives and more.
SideArea DetectSideArea (const MainAudioProcessor& processor);
