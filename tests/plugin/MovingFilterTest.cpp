// Filters that move must not click: a cutoff thrown across octaves by a square LFO or by
// Stepsweep steps may not overshoot what the same filter gives when it stands still.
#include "DirectFormButterworth.h"
#include "ProcessorFixture.h"
#include "plugin/ButterworthFilter.h"

#include <random>

using kestrin::host::ScriptedPlayHead;
using kestrin::test::ProcessorFixture;

namespace
{
constexpr double rate = ProcessorFixture::rate;
constexpr float sweepLow = 0.233f;  // about 100 Hz
constexpr float sweepHigh = 0.833f; // about 6.3 kHz

// A 110 Hz saw with a peak of 0.5.
float saw (int n)
{
    const auto phase = std::fmod (110.0 * n / rate, 1.0);
    return (float) (phase - 0.5);
}

struct Setting
{
    const char* id;
    float value;
};

enum class Movement
{
    none,
    squareLfo,
    steps
};

// Renders the saw through one filter (the other bypassed) at a slope mode and resonance,
// with the filter's frequency held at base or moved, and returns the peak after the onset.
float peakOf (bool highpass, int slopeMode, float resonance, float base, Movement movement)
{
    MainAudioProcessor processor;
    ProcessorFixture::prepare (processor);
    const juce::String f = highpass ? "hp" : "lp";
    const juce::String other = highpass ? "lp" : "hp";

    ProcessorFixture::set (processor, f + "_mode", (float) slopeMode / 9.0f);
    ProcessorFixture::set (processor, other + "_mode", 0.0f);
    ProcessorFixture::set (processor, f + "_freq", base);
    ProcessorFixture::set (processor, f + "_reso", resonance);

    if (movement == Movement::squareLfo)
    {
        // Square, tempo-locked to 1/4 bar, +60 on the frequency: +-0.3 around the base.
        const Setting lfo[] = { { "lfo1_shape", 3.0f / 29.0f },
                                { "lfo1_sync", 3.0f / 9.0f },
                                { "lfo1_mode", 10.0f / 16.0f } };
        for (const auto& [id, value] : lfo)
            ProcessorFixture::set (processor, id, value);
        ProcessorFixture::set (processor, "lfo1T_" + f + "f", 0.8f);
    }
    else if (movement == Movement::steps)
    {
        // Three steps of 0.2 each, so the cutoff walks between base and base + 0.6.
        const auto amount = 0.5f + std::sqrt (0.4f / 20.0f);
        for (const auto* step : { "seq1_", "seq2_", "seq3_" })
            ProcessorFixture::set (processor, juce::String (step) + f + "f", amount);
    }

    auto head = ScriptedPlayHead::Playing (0.0, 120.0);
    const auto length = movement == Movement::none ? 7 * (int) rate / 20 : 2 * (int) rate;
    const auto out = ProcessorFixture::run (processor, &head, length, 256, saw);

    const auto onset = (int) rate / 5;
    return out.getMagnitude (0, onset, length - onset);
}
} // namespace

TEST (MovingFilter, SweptCutoffStaysWithinTheStaticPeaks)
{
    const struct
    {
        bool highpass;
        int slopeMode;
    } filters[] = { { false, 1 }, { false, 2 }, { false, 3 }, { false, 4 },
                    { true, 1 },  { true, 2 },  { true, 3 },  { true, 4 } };

    for (const auto& [highpass, slopeMode] : filters)
        for (const auto resonance : { 0.0f, 0.4f, 0.8f })
        {
            float staticPeak = 0.0f;
            for (auto u = sweepLow; u <= sweepHigh + 1.0e-3f; u += 0.05f)
                staticPeak =
                    std::max (staticPeak, peakOf (highpass, slopeMode, resonance, u, Movement::none));

            const auto lfoPeak =
                peakOf (highpass, slopeMode, resonance, 0.5f * (sweepLow + sweepHigh), Movement::squareLfo);
            const auto stepPeak = peakOf (highpass, slopeMode, resonance, sweepLow, Movement::steps);

            const auto label = juce::String (highpass ? "highpass" : "lowpass") + " mode " +
                               juce::String (slopeMode) + " resonance " + juce::String (resonance);
            EXPECT_LE (lfoPeak, 1.25f * staticPeak) << label << ", square LFO";
            EXPECT_LE (stepPeak, 1.25f * staticPeak) << label << ", steps";
        }
}

TEST (MovingFilter, StandingStillItIsTheDirectFormFilter)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::vector<double> input (48000);
    for (auto& x : input)
        x = noise (random);

    for (const auto highpass : { false, true })
        for (const auto order : { 1, 2, 4, 8 })
            for (const auto cutoff : { 25.0, 100.0, 1000.0, 8000.0, 23000.0 })
            {
                ButterworthFilter filter;
                filter.Configure (highpass, order, cutoff, rate);
                kestrin::test::DirectFormButterworth reference (highpass, order, cutoff, rate);

                double errorPower = 0.0, outputPower = 0.0;
                for (const auto x : input)
                {
                    auto left = x, right = -x;
                    filter.Process (left, right);
                    const auto expected = reference.Process (x);
                    ASSERT_EQ (right, -left);
                    errorPower += (left - expected) * (left - expected);
                    outputPower += expected * expected;
                }

                // -120 dB of the output's RMS.
                EXPECT_LT (errorPower, 1.0e-12 * outputPower)
                    << (highpass ? "highpass" : "lowpass") << " order " << order << " at " << cutoff << " Hz";
            }
}
