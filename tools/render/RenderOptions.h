#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace kestrin::render
{
enum class Signal
{
    noise,
    saw,
    sine
};

// One --set: a parameter named by identifier or display name, and the value as typed.
struct ParameterSetting
{
    juce::String parameter;
    juce::String value;
};

// Everything the command line asks for, checked for form but not yet against files or the
// plug-in.
struct RenderOptions
{
    std::optional<juce::File> input;
    juce::File output;
    std::optional<juce::File> plugin;

    Signal signal = Signal::noise;
    double frequency = 440.0;
    double lengthSeconds = 5.0;
    std::optional<double> sampleRate;

    // A factory preset's name as --list-presets prints it, or a preset or state file.
    std::optional<juce::String> preset;
    std::optional<juce::File> stateFile;
    std::vector<ParameterSetting> settings;

    double bpm = 120.0;
    int numerator = 4;
    int denominator = 4;
    double startQuarterNotes = 0.0;
    int blockSize = 512;
    double prerollSeconds = 0.5;

    bool quiet = false;
    bool help = false;
    bool list = false;
    bool listPresets = false;
};

// Throws a usage RenderError for an unknown option, a missing or malformed value.
RenderOptions ParseArguments (const juce::StringArray& arguments);

juce::String UsageText();

double DefaultSampleRate();
} // namespace kestrin::render
