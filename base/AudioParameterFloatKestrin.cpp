/*
 * Presents the host with a plain 0..1 parameter while mapping that value to units, a mode index,
 * display text and a smoothed reading for audio code. Both constructors give the base class a
 * fixed 0..1 range and a text function that calls back into GetValueAsText, then store the unit
 * bounds and push the default through setValueNotifyingHost. The smoothing members share
 * smoothedValue, smoothingStep and smoothingTarget: GetNextSmoothedValue advances one step per
 * call, and IsStillSmoothing reports false until it has run once.
 */
#include "AudioParameterFloatKestrin.h"

#include <cmath>

namespace juce
{
namespace
{
// Used only when a constructor receives an empty suffix; translations not listed here, Mode among
// them, get no suffix.
const char* defaultSuffixFor (AudioParameterFloatKestrin::ValueTranslation translation)
{
    switch (translation)
    {
    case AudioParameterFloatKestrin::Percent:
        return "%";
    case AudioParameterFloatKestrin::Gain10dB:
    case AudioParameterFloatKestrin::Gain18dB:
        return "dB";
    case AudioParameterFloatKestrin::Frequency:
        return "Hz";
    case AudioParameterFloatKestrin::Octaves:
        return "oct";
    case AudioParameterFloatKestrin::Ratio:
        return ":1";
    default:
        return "";
    }
}
} // namespace

AudioParameterFloatAttributes AudioParameterFloatKestrin::textAttributes() const
{
    // The base is built before our fields, but the function only runs once we are complete.
    return AudioParameterFloatAttributes().withStringFromValueFunction (
        [this] (float normalised, int) { return String (GetValueAsText (normalised)); });
}

// The host sees only 0..1; minimum and maximum shape the unit value that ScaleNormalizedValue and
// the texts derive from it.
AudioParameterFloatKestrin::AudioParameterFloatKestrin (String parameterID, String displayName, float minimum,
                                                        float maximum, float normalisedDefault,
                                                        ValueTranslation translationToUse, std::string suffix)
    : AudioParameterFloat (ParameterID{ parameterID, 0 }, displayName, NormalisableRange<float> (0.0f, 1.0f),
                           normalisedDefault, textAttributes())
    , translation (translationToUse)
    , minValue (minimum)
    , maxValue (maximum)
{
    textValueSuffix = suffix.empty() ? String (defaultSuffixFor (translation)) : String (suffix);
    // Set again once construction is complete, so the host is notified of the default and
    // defaultValue keeps it for GetDefaultVal.
    setValueNotifyingHost (normalisedDefault);
    defaultValue = normalisedDefault;
}

// The default mode index becomes a normalised position, e.g. mode 2 with 5 steps gives 2 / 4 =
// 0.5.
AudioParameterFloatKestrin::AudioParameterFloatKestrin (String parameterID, String displayName, float minimum,
                                                        float maximum, int defaultMode,
                                                        std::vector<std::string> names, int modeSteps)
    : AudioParameterFloat (ParameterID{ parameterID, 0 }, displayName, NormalisableRange<float> (0.0f, 1.0f),
                           normalisedDefaultForMode (defaultMode, modeSteps), textAttributes())
    , translation (Mode)
    , numberOfModeSteps (modeSteps)
    , minValue (minimum)
    , maxValue (maximum)
    , modeNames (std::move (names))
{
    const auto normalisedDefault = normalisedDefaultForMode (defaultMode, modeSteps);
    setValueNotifyingHost (normalisedDefault);
    defaultValue = normalisedDefault;
}

AudioParameterFloatKestrin::~AudioParameterFloatKestrin() = default;

float AudioParameterFloatKestrin::normalisedDefaultForMode (int defaultMode, int steps)
{
    // With fewer than two steps every mode sits at 0, which also keeps the division away from
    // zero.
    return steps >= 2 ? (float) defaultMode / (float) (steps - 1) : 0.0f;
}

float AudioParameterFloatKestrin::ScaleNormalizedValue (float normalised) const
{
    // Frequency and Exponential interpolate in the log domain, minValue * (maxValue /
    // minValue)^normalised: 20..20000 at 0.5 gives about 632.5. Both bounds must be positive for
    // the logs.
    if (translation == Frequency || translation == Exponential)
        return std::exp (normalised * (std::log (maxValue) - std::log (minValue)) + std::log (minValue));

    // Every other translation is linear, e.g. -12..12 at 0.75 gives 6.
    return minValue + normalised * (maxValue - minValue);
}

float AudioParameterFloatKestrin::GetNextSmoothedValue()
{
    smoothingStarted = true;
    smoothingTarget = get();

    // Mode 3 carries a velocity between calls: the distance to the target, measured from where the
    // previous step would lead after smoothingLookahead calls, is scaled by smoothingGain and
    // added to that step.
    if (smoothingMode == 3)
    {
        const auto velocity =
            (smoothingTarget - (smoothedValue + smoothingStep * smoothingLookahead)) * smoothingGain +
            smoothingStep;
        smoothedValue += velocity;
        smoothingStep = velocity;
        return smoothedValue;
    }

    // Other modes ramp by smoothingStep per call and stop at the target, so with the default step
    // a move from 0 to 1 takes about 33,334 calls.
    if (smoothingTarget > smoothedValue)
        smoothedValue = std::min (smoothedValue + smoothingStep, smoothingTarget);
    else if (smoothingTarget < smoothedValue)
        smoothedValue = std::max (smoothedValue - smoothingStep, smoothingTarget);

    return smoothedValue;
}

// Refreshes the target without advancing, so IsStillSmoothing compares against the latest value.
float AudioParameterFloatKestrin::GetSmoothedValue()
{
    smoothingTarget = get();
    return smoothedValue;
}

bool AudioParameterFloatKestrin::IsStillSmoothing() const
{
    // Smoothing counts as finished once the gap is at most 0.0003.
    return smoothingStarted && std::abs (smoothingTarget - smoothedValue) > 0.0003f;
}

bool AudioParameterFloatKestrin::isDiscrete() const
{
    // Steps are reported only after ShowModesAsSteps(true), for Mode parameters with at least two
    // steps allocated.
    return modesAsSteps && translation == Mode && numberOfModeSteps >= 2;
}

int AudioParameterFloatKestrin::getNumSteps() const
{
    return isDiscrete() ? numberOfModeSteps : AudioProcessorParameter::getNumSteps();
}

int AudioParameterFloatKestrin::GetMode (float normalised) const
{
    if (translation != Mode || numberOfModeSteps <= 1)
        return 0;

    // Maps 0..1 onto indices 0..numberOfModeSteps-1 by rounding to nearest: with 4 steps, 0.5
    // gives position 1.5 and mode 2, and 0.4 gives 1.2 and mode 1.
    const auto position = (float) (numberOfModeSteps - 1) * normalised;

    // Values outside 0..1 only reach here through direct calls; keep the cast defined.
    if (! (std::abs (position) < 1.0e9f))
        return 0;

    // Rounds halves away from zero like std::round, without its library call: this runs
    // for several parameters on every sample. Both steps are exact in float.
    auto mode = (int) position;
    const auto fraction = position - (float) mode;
    if (fraction >= 0.5f)
        ++mode;
    else if (fraction <= -0.5f)
        --mode;

    return mode;
}

void AudioParameterFloatKestrin::SetTextValueSuffix (std::string suffix)
{
    // Replaces any default suffix; GetValueAsText cuts it to 19 bytes when showing it.
    textValueSuffix = String (suffix);
}
} // namespace juce
