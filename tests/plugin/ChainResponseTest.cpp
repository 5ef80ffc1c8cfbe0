/*
 * Runs the processor at each listed setting until its glides settle, fetches the chain::Design it
 * publishes for the response display, and has ChainResponse compute the summed curve from it. That
 * curve is checked point by point below Nyquist against closed-form magnitudes computed here:
 * butterworthDb and peakDb for the Butterworth mode, ladderDb for the ladder. The design's cutoffs
 * are also checked against the knob mapping, and its peak amounts against the resonance law. A
 * last test checks that nothing is published while no display has asked.
 */
#include "plugin/ChainResponse.h"
#include "ProcessorFixture.h"

#include <cmath>
#include <complex>

// The response display's curve against the textbook magnitudes of the designs the chain ran:
// the bilinear-transformed Butterworth polynomial, the analog one-pole, the cookbook peak's
// analog prototype, and the ladder's one-pole stages without drive.

namespace
{
using kestrin::test::ProcessorFixture;
constexpr double pi = 3.14159265358979323846;

struct ResponseCase
{
    const char* name;
    int filterMode;       // 0 Butterworth, 1 Grunge Ladder
    int hpSlope, lpSlope; // 0 bypass, 1..4 = 6, 12, 24, 48 dB/oct
    // Normalized knob values 0..1; the cutoff knobs map to 20·1000^u Hz, as checked below.
    float hpFreq, lpFreq, hpReso, lpReso;
    double sampleRate;
};

// The section-limit case asks for a 20 kHz lowpass at 22.05 kHz, above Nyquist; butterworthDb
// holds the cutoff to 0.498 of the rate, about 10981 Hz.
const ResponseCase responseCases[] = {
    { "bypassed both", 0, 0, 0, 0.5f, 0.5f, 0.6f, 0.6f, 48000.0 },
    { "6 dB, low ends", 0, 1, 1, 0.02f, 0.05f, 0.0f, 0.0f, 48000.0 },
    { "12 dB, high ends", 0, 2, 2, 0.9f, 0.98f, 0.0f, 0.0f, 48000.0 },
    { "24 dB, mid", 0, 3, 3, 0.3f, 0.7f, 0.0f, 0.0f, 48000.0 },
    { "48 dB, mid", 0, 4, 4, 0.25f, 0.8f, 0.0f, 0.0f, 48000.0 },
    { "6 dB, resonant", 0, 1, 1, 0.2f, 0.8f, 0.7f, 0.6f, 48000.0 },
    { "12 dB, resonant, low ends", 0, 2, 2, 0.02f, 0.1f, 0.8f, 0.9f, 48000.0 },
    { "24 dB, resonant, high ends", 0, 3, 3, 0.9f, 0.98f, 0.5f, 0.75f, 44100.0 },
    { "48 dB, resonant", 0, 4, 4, 0.35f, 0.65f, 0.65f, 0.65f, 96000.0 },
    { "highpass only, resonant", 0, 3, 0, 0.5f, 0.5f, 0.7f, 0.7f, 48000.0 },
    { "cutoff above the section limit", 0, 0, 4, 0.5f, 1.0f, 0.0f, 0.0f, 22050.0 },
    { "ladder bypassed", 1, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 48000.0 },
    { "ladder 6 dB, low ends", 1, 1, 1, 0.02f, 0.05f, 0.0f, 0.0f, 48000.0 },
    { "ladder 12 dB, driven", 1, 2, 2, 0.3f, 0.7f, 0.8f, 0.8f, 48000.0 },
    { "ladder 24 dB, high ends", 1, 3, 3, 0.9f, 0.98f, 0.0f, 0.3f, 44100.0 },
    { "ladder 48 dB", 1, 4, 4, 0.2f, 0.85f, 0.5f, 0.0f, 96000.0 },
};

// Filter order per slope index: each order adds 6 dB/oct, so 48 dB/oct is order 8.
const int ordersBySlope[] = { 0, 1, 2, 4, 8 };
// Bandwidth handed to peakDb per slope; index 0 is never used, as no peak is added to a bypassed
// section.
const double bandwidthsBySlope[] = { 3.0, 2.0, 1.25, 0.707, 0.5 };

// Even part 1/sqrt(1 + r^2n), cutoff prewarped by tan, n the order rounded down to even; an odd
// order adds an analog one-pole at the warped frequency 2·fs·tan(w/2) with cutoff 2πf unwarped.
// Where r is 1, or analog equals omega, that factor is 1/√2, about −3.01 dB.
double butterworthDb (bool highpass, int order, double f, double fs, double w)
{
    double magnitude = 1.0;
    const auto warpedSignal = std::tan (w / 2.0);

    if (order >= 2)
    {
        const auto warpedCutoff = std::tan (pi * std::min (f, (double) 0.498f * fs) / fs);
        const auto ratio = highpass ? warpedCutoff / warpedSignal : warpedSignal / warpedCutoff;
        magnitude = 1.0 / std::sqrt (1.0 + std::pow (ratio, 2.0 * (order / 2 * 2)));
    }

    if (order % 2 != 0)
    {
        const auto omega = 2.0 * pi * f, analog = 2.0 * fs * warpedSignal;
        magnitude *= (highpass ? analog : omega) / std::hypot (analog, omega);
    }

    return 20.0 * std::log10 (magnitude);
}

// A peaking section in s prewarped to w0 and blended by amount: amount 0 gives 0 dB, amount 1 the
// full peak. At s = j the ratio is a², 10, so a full peak reaches 20 dB.
double peakDb (double amount, double f, double bandwidth, double fs, double w)
{
    // w0 is capped at 3.12 rad and the sinh argument at 0.99, keeping alpha finite near Nyquist.
    const auto w0 = std::min (2.0 * pi * f / fs, 3.12);
    const auto alpha =
        std::sin (w0) * std::sinh (std::min (std::log (2.0) / 2.0 * bandwidth * w0 / std::sin (w0), 0.99));
    const auto q = std::sin (w0) / (2.0 * alpha);
    const auto a = std::sqrt (10.0);
    const std::complex<double> s (0.0, std::tan (w / 2.0) / std::tan (w0 / 2.0));
    const auto peaking = (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
    return 20.0 * std::log10 (std::abs (1.0 + amount * (peaking - 1.0)));
}

// Bilinear one-pole with pole a, summed over stages in dB. The lowpass is 0 dB at w = 0, where its
// squared magnitude is 1; the highpass gives the log of 0 there, which the −120 dB skip below
// leaves out.
double ladderDb (bool highpass, int stages, double f, double fs, double w)
{
    const auto omega = 2.0 * pi * f;
    const auto a = (2.0 * fs - omega) / (2.0 * fs + omega);
    const auto denominator = 1.0 - 2.0 * a * std::cos (w) + a * a;
    const auto squared = highpass ? std::pow (a, 4.0) * (2.0 - 2.0 * std::cos (w)) / denominator
                                  : (1.0 - a) * (1.0 - a) / denominator;
    return stages * 10.0 * std::log10 (squared);
}

class ChainResponseTest : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P (ChainResponseTest, CurveFollowsTheAnalyticMagnitudeOfTheDesigns)
{
    const auto& c = GetParam();
    MainAudioProcessor p;
    p.setRateAndBufferSizeDetails (c.sampleRate, 512);
    p.prepareToPlay (c.sampleRate, 512);

    // Step index over steps minus one: step 0 is 0.0 and the last allocated step is 1.0.
    const auto modeValue = [] (const juce::AudioParameterFloatKestrin& parameter, int mode)
    { return (float) mode / (float) (parameter.GetNumberOfModeStepsAllocated() - 1); };
    ProcessorFixture::set (p, "filtmode", modeValue (*p.filterMode, c.filterMode));
    ProcessorFixture::set (p, "hp_mode", modeValue (*p.hpMode, c.hpSlope));
    ProcessorFixture::set (p, "lp_mode", modeValue (*p.lpMode, c.lpSlope));
    ProcessorFixture::set (p, "hp_freq", c.hpFreq);
    ProcessorFixture::set (p, "lp_freq", c.lpFreq);
    ProcessorFixture::set (p, "hp_reso", c.hpReso);
    ProcessorFixture::set (p, "lp_reso", c.lpReso);

    // Without this the processor publishes no design, as the last test shows.
    p.chainDisplay.SetWanted (true);
    // Long enough for every glide to settle; the last block publishes the final design.
    ProcessorFixture::run (p, nullptr, (int) c.sampleRate, 512, [] (int) { return 0.0f; });

    chain::Design design;
    ASSERT_TRUE (p.chainDisplay.Fetch (design));
    ChainResponse response;
    response.Compute (design);

    const auto fs = c.sampleRate;
    const auto ladder = c.filterMode == 1;
    const int hpOrder = ordersBySlope[c.hpSlope], lpOrder = ordersBySlope[c.lpSlope];
    const auto hpFc = design.hpCutoffHz, lpFc = design.lpCutoffHz;
    // Inverts fc = 20·1000^u: u = 0.3 should give about 158.9 Hz, 20 times 10^0.9.
    EXPECT_NEAR (std::log (hpFc / 20.0) / std::log (1000.0), c.hpFreq, 0.001);
    EXPECT_NEAR (std::log (lpFc / 20.0) / std::log (1000.0), c.lpFreq, 0.001);

    // Resonance amounts are 10 u^6 of the glided knob.
    if (! ladder && hpOrder > 0 && c.hpReso > 0.0f)
    {
        // hp_reso 0.6 should give an amount near 10·0.6^6 = 0.467; the ratio must be within 1%.
        EXPECT_NEAR (design.hpPeak.amount / (10.0 * std::pow ((double) c.hpReso, 6.0)), 1.0, 0.01);
    }
    if (! ladder && lpOrder > 0 && c.lpReso > 0.0f)
    {
        EXPECT_NEAR (design.lpPeak.amount / (10.0 * std::pow ((double) c.lpReso, 6.0)), 1.0, 0.01);
    }
    int compared = 0;

    for (int i = 0; i < response.GetNumPointsBelowNyquist(); ++i)
    {
        const auto hz = response.GetFrequencies()[(size_t) i];
        const auto w = 2.0 * pi * hz / fs;
        double expected = 0.0;

        if (ladder)
        {
            expected = ladderDb (true, hpOrder, hpFc, fs, w) + ladderDb (false, lpOrder, lpFc, fs, w);
        }
        else
        {
            expected =
                butterworthDb (true, hpOrder, hpFc, fs, w) + butterworthDb (false, lpOrder, lpFc, fs, w);
            if (hpOrder > 0 && c.hpReso > 0.0f)
                expected += peakDb (design.hpPeak.amount, hpFc, bandwidthsBySlope[c.hpSlope], fs, w);
            // The lowpass peak sits at 0.9 of the lowpass cutoff, computed in float.
            if (lpOrder > 0 && c.lpReso > 0.0f)
                expected += peakDb (design.lpPeak.amount, (double) (0.9f * (float) lpFc),
                                    bandwidthsBySlope[c.lpSlope], fs, w);
        }

        // Far down the skirts only the order of magnitude matters to a display.
        if (expected < -120.0)
            continue;

        EXPECT_NEAR (response.GetSumDb()[(size_t) i], expected, 0.01) << hz << " Hz";
        ++compared;
    }

    // More than 30 points must be compared, so a case whose expectations are nearly all skipped
    // cannot pass by default.
    EXPECT_GT (compared, 30);

    // With both sections bypassed every point, above Nyquist too, must be exactly 0 dB.
    if (c.hpSlope == 0 && c.lpSlope == 0)
    {
        for (const auto db : response.GetSumDb())
            EXPECT_EQ (db, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Settings, ChainResponseTest, ::testing::ValuesIn (responseCases),
                          [] (const ::testing::TestParamInfo<ResponseCase>& row)
                          {
                              // Test names keep only letters, digits and underscores: "6 dB, low
                              // ends" becomes 6_dB_low_ends.
                              auto name =
                                  juce::String (row.param.name)
                                      .retainCharacters (
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
                              return name.replaceCharacter (' ', '_').toStdString();
                          });

TEST (ChainDisplayTest, PublishesNothingWhileNoDisplayAsks)
{
    MainAudioProcessor p;
    ProcessorFixture::prepare (p);
    // 2048 samples at 0.1 with SetWanted never called: no design is published and the spectrum tap
    // has nothing ready.
    ProcessorFixture::run (p, nullptr, 2048, 512, [] (int) { return 0.1f; });

    chain::Design design;
    EXPECT_FALSE (p.chainDisplay.Fetch (design));
    EXPECT_EQ (p.spectrumTap.GetNumReady(), 0);
}
} // namespace
