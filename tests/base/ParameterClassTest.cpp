/*
 * Checks the numeric side of the parameter class: the normalised default and mode index of stepped
 * parameters, mapping to units, one-shot change reports, NaN from a host, and the linear and
 * following smoothing modes.
 */
#include "base/AudioParameterFloatKestrin.h"

#include <gtest/gtest.h>

using P = juce::AudioParameterFloatKestrin;

TEST (ParameterClass, ModeDefaultsAndLookup)
{
    // With ten steps, mode n maps to n / 9, so default mode 2 is 2/9; GetMode(1.0) gives step 9
    // even though only five names exist.
    P slope ("m", "M", 0, 1, 2, { "a", "b", "c", "d", "e" }, 10);
    EXPECT_FLOAT_EQ (slope.GetDefaultVal(), 2.0f / 9.0f);
    EXPECT_FLOAT_EQ (static_cast<juce::AudioProcessorParameter&> (slope).getValue(), 2.0f / 9.0f);
    EXPECT_EQ (slope.GetMode(), 2);
    EXPECT_EQ (slope.GetMode (1.0f), 9); // past the names: returned as it is

    P shape ("s", "S", 0, 1, 1, { "a", "b", "c", "d", "e", "f" }, 30);
    // With thirty steps, mode 1 maps to 1/29.
    EXPECT_FLOAT_EQ (shape.GetDefaultVal(), 1.0f / 29.0f);

    // With a single step the default is 0 and every value reads as mode 0.
    P oneStep ("o", "O", 0, 1, 3, { "a" }, 1);
    EXPECT_EQ (oneStep.GetDefaultVal(), 0.0f);
    EXPECT_EQ (oneStep.GetMode (1.0f), 0);

    // A translation without steps keeps the default as the normalised value it was given and
    // reports mode 0.
    P frequency ("f", "F", 20, 20000, 0.7f, P::Frequency, "Hz");
    EXPECT_EQ (frequency.GetMode(), 0);
    EXPECT_FLOAT_EQ (frequency.GetDefaultVal(), 0.7f);
}

TEST (ParameterClass, ScalesToUnits)
{
    P frequency ("f", "F", 20, 20000, 0, P::Frequency, "Hz");
    // The frequency mapping is exponential: 20 × (20000 / 20)^0.5 = 20 × 31.62 ≈ 632.456 Hz.
    EXPECT_NEAR (frequency.ScaleNormalizedValue (0.5f), 632.456f, 0.01f);

    P bipolar ("b", "B", -100, 100, 0.5f, P::Bipolar, "");
    EXPECT_FLOAT_EQ (bipolar.ScaleNormalizedValue (0.5f), 0.0f);
    EXPECT_FLOAT_EQ (bipolar.ScaleNormalizedValue (1.0f), 100.0f);
}

TEST (ParameterClass, ReportsEachChangeOnce)
{
    P p ("p", "P", 0, 1, 0.3f, P::Linear, "");
    // A new parameter counts as changed once, so the first read after construction picks up its
    // value; a second call with no change in between gives false.
    EXPECT_TRUE (p.HasValueChanged());
    EXPECT_FALSE (p.HasValueChanged());

    p.setValueNotifyingHost (0.6f);
    EXPECT_TRUE (p.HasValueChanged());
    EXPECT_FALSE (p.HasValueChanged());
}

TEST (ParameterClass, HostNaNReadsAsZero)
{
    P p ("p", "P", 0, 1, 0.3f, P::Linear, "");
    static_cast<juce::AudioProcessorParameter&> (p).setValue (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (p.GetNormalizedValue(), 0.0f);
    EXPECT_EQ (p.GetMode(), 0);
}

TEST (ParameterClass, SmoothingRampsAndFollows)
{
    P p ("p", "P", 0, 1, 0.0f, P::Linear, "");
    EXPECT_FALSE (p.IsStillSmoothing());

    p.setValueNotifyingHost (1.0f);
    // In the default mode each call moves at most 3.0e-5 toward the target.
    EXPECT_FLOAT_EQ (p.GetNextSmoothedValue(), 3.0e-5f);
    EXPECT_TRUE (p.IsStillSmoothing());

    p.setValueNotifyingHost (2.0e-5f);
    // A target nearer than one step is reached exactly rather than passed, and smoothing ends.
    EXPECT_FLOAT_EQ (p.GetNextSmoothedValue(), 2.0e-5f); // stops at the target
    EXPECT_FALSE (p.IsStillSmoothing());
    EXPECT_FLOAT_EQ (p.GetSmoothedValue(), 2.0e-5f);

    P follower ("q", "Q", 0, 1, 0.0f, P::Linear, "");
    // Mode 3 follows the target: each call moves by gain times the remaining distance, 0.5 × (1 −
    // 0) = 0.5, and stores that as the step.
    follower.smoothingMode = 3;
    follower.smoothingGain = 0.5f;
    follower.smoothingStep = 0.0f;
    follower.setValueNotifyingHost (1.0f);
    EXPECT_FLOAT_EQ (follower.GetNextSmoothedValue(), 0.5f);
    EXPECT_FLOAT_EQ (follower.smoothingStep, 0.5f);
}
