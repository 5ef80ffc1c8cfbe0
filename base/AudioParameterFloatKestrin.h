#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace juce
{
// The one parameter class of the plug-in. Towards the host every instance is a plain
// continuous 0..1 value; the class keeps beside it what that value means in units, as
// text and as a mode index, plus a change detector for the audio thread.
class AudioParameterFloatKestrin : public AudioParameterFloat
{
public:
    enum ValueTranslation : int
    {
        Linear = 0,
        LinearInteger = 1,
        Percent = 2,
        Cubic = 3,
        Gain10dB = 4,
        Gain18dB = 5,
        Frequency = 6,
        Exponential = 7,
        PlusMinus15 = 8,
        Octaves = 9,
        Mode = 10,
        Bipolar = 11,
        Ratio = 12,
        Duration = 13
    };

    // A value in units between minimum (at 0) and maximum (at 1); the default is normalised.
    AudioParameterFloatKestrin (String parameterID, String displayName, float minimum, float maximum,
                                float normalisedDefault, ValueTranslation translation, std::string suffix);

    // A choice among modes that share the 0..1 range in numberOfModeSteps positions.
    AudioParameterFloatKestrin (String parameterID, String displayName, float minimum, float maximum,
                                int defaultMode, std::vector<std::string> modeNames, int numberOfModeSteps);

    ~AudioParameterFloatKestrin() override;

    // The normalised value as the audio code reads it: a NaN that a host automated in
    // (the VST3 client passes it through) counts as 0, so it never reaches a filter.
    float GetNormalizedValue() const noexcept
    {
        const auto v = get();
        return v == v ? v : 0.0f;
    }

    float ScaleNormalizedValue (float normalised) const;

    float GetNextSmoothedValue();
    float GetSmoothedValue();
    bool IsStillSmoothing() const;

    float GetDefaultVal() const { return defaultValue; }

    // Reports each change of the value once; meant for one polling caller (the audio thread).
    // Inline: the chain asks it on every frame.
    bool HasValueChanged()
    {
        const auto current = get();
        if (current == lastValue)
            return false;

        lastValue = current;
        return true;
    }

    int GetMode() const { return GetMode (GetNormalizedValue()); }
    int GetMode (float normalised) const;

    // Whether a mode parameter tells the host its steps (discrete, one step per allocated
    // position) instead of passing for continuous. A wrapper that writes discrete parameters
    // as enumerations with their texts wants this; hosts that always saw continuous values
    // keep seeing them.
    void ShowModesAsSteps (bool show) { modesAsSteps = show; }
    bool isDiscrete() const override;
    int getNumSteps() const override;

    int GetNumberOfModeStepsAllocated() const { return numberOfModeSteps; }
    void SetNumberOfModeStepsAllocated (int steps) { numberOfModeSteps = steps; }
    std::vector<std::string> GetModeNames() const { return modeNames; }
    void SetTextValueSuffix (std::string suffix);

    std::string GetValueAsText (float normalised) const;
    static std::string ShowDuration (double seconds, unsigned int maxParts);

    int smoothingMode = 0;
    float smoothingTarget = 0.0f;
    float smoothedValue = 0.0f;
    float smoothingStep = 3.0e-5f;
    float smoothingGain = 0.0f;
    float smoothingLookahead = 0.0f;
    ValueTranslation translation = Linear;
    float defaultValue = 0.0f;
    float lastValue = -1.0e20f;
    int numberOfModeSteps = 0;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    std::vector<std::string> modeNames;
    bool smoothingStarted = false;
    String textValueSuffix;
    bool modesAsSteps = false;

private:
    static float normalisedDefaultForMode (int defaultMode, int numberOfModeSteps);
    AudioParameterFloatAttributes textAttributes() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParameterFloatKestrin)
};
} // namespace juce
