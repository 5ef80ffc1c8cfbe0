/*
 * Checks the three filter cores through their Configure and Process calls: the Butterworth
 * filter's measured sine gain against the bilinear-transformed magnitude, its bypass, cutoff limit
 * and state keeping across order changes; the ladder without drive against a naive chain of
 * one-poles, and with drive or as a highpass; and the resonance peak's bound on what it adds and
 * its cookbook coefficients. Every filter is configured before it processes, and each Configure
 * call uses the 48 kHz rate below.
 */
#include "plugin/ButterworthFilter.h"
#include "plugin/GrungeLadderFilter.h"
#include "plugin/ResonancePeakFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double fs = 48000.0;

// Steady-state gain in dB of a filter for a sine at frequency f, measured on both channels.
template <typename Filter>
double measuredGainDb (Filter& filter, double f)
{
    // Half a second is thrown away so the start-up transient stays out of the power sums, then one
    // second is measured.
    const auto settle = (int) fs / 2;
    const auto measure = (int) fs;
    double inPower = 0.0, outPower = 0.0;

    for (int n = 0; n < settle + measure; ++n)
    {
        const auto x = std::sin (2.0 * pi * f * n / fs);
        auto left = x, right = x;
        filter.Process (left, right);
        // Both channels get the same input, so they must come out equal, and only the left one is
        // summed.
        EXPECT_DOUBLE_EQ (left, right);

        if (n >= settle)
        {
            inPower += x * x;
            outPower += left * left;
        }
    }

    // A power ratio, so the filter's phase shift does not matter; for example, outPower at half of
    // inPower gives -3.01 dB.
    return 10.0 * std::log10 (outPower / inPower);
}

// Butterworth magnitude through the bilinear transform. The sections are prewarped; the
// first-order section maps its analogue cutoff without prewarping.
double analyticGainDb (bool highpass, int order, double fc, double f)
{
    const auto warped = [] (double hz) { return std::tan (pi * hz / fs); };
    // Order 1 uses the unwarped pi fc / fs rather than tan; at 1 kHz that is 0.06545 against tan's
    // 0.06554.
    const auto cutoff = order == 1 ? pi * fc / fs : warped (fc);
    const auto ratio = highpass ? cutoff / warped (f) : warped (f) / cutoff;
    // |H|^2 = 1 / (1 + ratio^(2 order)); at f = fc a prewarped design has ratio 1 and gives -3.01
    // dB for every order.
    return -10.0 * std::log10 (1.0 + std::pow (ratio, 2.0 * order));
}
} // namespace

TEST (ButterworthFilter, MatchesTheAnalyticResponse)
{
    const double cutoff = 1000.0;
    const double probes[] = { 250.0, 1000.0, 4000.0 };

    for (const auto highpass : { false, true })
        for (const auto order : { 1, 2, 4, 8 })
            for (const auto f : probes)
            {
                ButterworthFilter filter;
                filter.Configure (highpass, order, cutoff, fs);
                const auto expected = analyticGainDb (highpass, order, cutoff, f);
                // The tolerance grows with stopband depth: the order 8 highpass at 250 Hz has
                // ratio about 4.0, expects about -96 dB and allows about 0.24 dB.
                EXPECT_NEAR (measuredGainDb (filter, f), expected, 0.05 + 0.002 * std::abs (expected))
                    << (highpass ? "highpass" : "lowpass") << " order " << order << " at " << f << " Hz";
            }
}

TEST (ButterworthFilter, OrderZeroPassesAndCutoffIsLimited)
{
    ButterworthFilter bypass;
    bypass.Configure (false, 0, 1000.0, fs);
    double left = 0.3, right = -0.7;
    bypass.Process (left, right);
    // Order 0 leaves both channels untouched, bit for bit.
    EXPECT_EQ (left, 0.3);
    EXPECT_EQ (right, -0.7);

    // Far above Nyquist the sections stay stable (cutoff limited to 0.498 fs).
    ButterworthFilter high;
    high.Configure (false, 8, 10.0 * fs, fs);
    // At 1 kHz a lowpass whose cutoff is held at 0.498 fs, about 23.9 kHz, loses under 0.01 dB.
    EXPECT_NEAR (measuredGainDb (high, 1000.0), 0.0, 0.01);
}

TEST (ButterworthFilter, ReconfiguringKeepsTheStatesInUse)
{
    ButterworthFilter filter;
    filter.Configure (true, 8, 500.0, fs);

    std::mt19937 random (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (int n = 0; n < 1000; ++n)
    {
        auto left = noise (random), right = noise (random);
        filter.Process (left, right);
    }

    const auto sectionZero = filter.GetLeftSectionState (0);
    // Section 3 must hold state here, so that the zeros it shows after reconfiguring prove it was
    // cleared.
    ASSERT_NE (filter.GetLeftSectionState (3)[0], 0.0);

    // Order 2 uses only section 0; going back to 8 must keep section 0's state and bring sections
    // 1 to 3 back cleared.
    filter.Configure (true, 2, 500.0, fs);
    filter.Configure (true, 8, 500.0, fs);

    EXPECT_EQ (filter.GetLeftSectionState (0), sectionZero);
    for (int section = 1; section < 4; ++section)
        EXPECT_EQ (filter.GetLeftSectionState (section), (std::array<double, 2>{ 0.0, 0.0 })) << section;
}

TEST (GrungeLadderFilter, WithoutDriveIsACascadeOfOnePoles)
{
    const double cutoff = 800.0;
    const auto omega = 2.0 * pi * cutoff;
    // The bilinear one-pole coefficient: at 800 Hz, omega is 5026.5, so a = 90973.5 / 101026.5,
    // about 0.9005.
    const auto a = (2.0 * fs - omega) / (2.0 * fs + omega);

    for (const auto stages : { 1, 2, 4, 8 })
    {
        GrungeLadderFilter ladder;
        ladder.Configure (false, stages, cutoff, fs, 0.0);
        std::vector<double> naive ((size_t) stages, 0.0);

        std::mt19937 random (3);
        std::uniform_real_distribution<double> noise (-1.0, 1.0);

        for (int n = 0; n < 2000; ++n)
        {
            const auto x = noise (random);
            auto left = x, right = x;
            ladder.Process (left, right);

            auto expected = x;
            for (auto& y : naive)
                expected = y = a * y + (1.0 - a) * expected;

            ASSERT_NEAR (left, expected, 1.0e-12) << stages << " stages, sample " << n;
        }
    }
}

TEST (GrungeLadderFilter, DriveFreezesFastMovesAndHighpassRemovesDc)
{
    GrungeLadderFilter gritty, clean;
    gritty.Configure (false, 4, 2000.0, fs, 1000.0);
    clean.Configure (false, 4, 2000.0, fs, 0.0);

    // A step: the driven ladder holds back far longer than the clean one.
    double grittyOut = 0.0, cleanOut = 0.0;
    for (int n = 0; n < 24; ++n)
    {
        double l = 1.0, r = 1.0;
        gritty.Process (l, r);
        grittyOut = l;
        l = r = 1.0;
        clean.Process (l, r);
        cleanOut = l;
    }
    // After 24 samples of a unit step, the driven ladder must be below half the clean ladder's
    // output.
    EXPECT_LT (grittyOut, 0.5 * cleanOut);

    GrungeLadderFilter highpass;
    highpass.Configure (true, 2, 100.0, fs, 0.0);
    double l = 0.0, r = 0.0;
    // One second of constant 0.5 through a 100 Hz highpass must decay to within 1e-6 of zero.
    for (int n = 0; n < 48000; ++n)
    {
        l = r = 0.5;
        highpass.Process (l, r);
    }
    EXPECT_NEAR (l, 0.0, 1.0e-6);
}

TEST (ResonancePeakFilter, AddsAtMostOneAndNothingWithoutAmount)
{
    ResonancePeakFilter unconfigured;
    double l = 0.4, r = 0.4;
    // A peak that was never configured leaves the sample unchanged, even with amount 10.
    unconfigured.Process (l, r, 10.0);
    EXPECT_EQ (l, 0.4);

    ResonancePeakFilter peak;
    peak.Configure (fs, 1000.0, 1.25);

    double maxAdded = 0.0;
    for (int n = 0; n < 4800; ++n)
    {
        const auto x = 20.0 * std::sin (2.0 * pi * 1000.0 * n / fs);
        auto left = x, right = x;
        // An input of amplitude 20 and amount 1e6 push the added part to its limit: it stays at
        // most 1 above the input and comes within 1e-6 of 1.
        peak.Process (left, right, 1.0e6);
        maxAdded = std::max (maxAdded, std::abs (left - x));
    }
    EXPECT_LE (maxAdded, 1.0 + 1.0e-12); // up to rounding of x + sin (v) - x
    EXPECT_GT (maxAdded, 0.999999);

    ResonancePeakFilter silent;
    silent.Configure (fs, 1000.0, 1.25);
    for (int n = 0; n < 100; ++n)
    {
        const auto x = std::sin (0.1 * n);
        auto left = x, right = x;
        // Amount 0 must return the input bit for bit.
        silent.Process (left, right, 0.0);
        ASSERT_EQ (left, x);
    }
}

TEST (ResonancePeakFilter, IsTheCookbookPeakAndSkipsRepeatedDesigns)
{
    ResonancePeakFilter peak;
    peak.Configure (fs, 1000.0, 1.25);
    const auto first = peak.GetCoefficients();

    const auto w = 2.0 * pi * 1000.0 / fs;
    // Cookbook constant-Q alpha with the bandwidth in octaves; 0.34657 is ln 2 / 2, and A = sqrt
    // 10 is a 20 dB peak. The expected coefficients are not divided by a0.
    const auto alpha = std::sin (w) * std::sinh (0.34657359027997 * 1.25 * w / std::sin (w));
    EXPECT_DOUBLE_EQ (first.b1, -2.0 * std::cos (w));
    EXPECT_DOUBLE_EQ (first.b0, 1.0 + alpha * std::sqrt (10.0));
    EXPECT_DOUBLE_EQ (first.a0, 1.0 + alpha / std::sqrt (10.0));

    // Designing again with the same values must give the same b0; moving to 2 kHz must change it.
    peak.Configure (fs, 1000.0, 1.25);
    EXPECT_EQ (peak.GetCoefficients().b0, first.b0);

    peak.Configure (fs, 2000.0, 1.25);
    EXPECT_NE (peak.GetCoefficients().b0, first.b0);
}
