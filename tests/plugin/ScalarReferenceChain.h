/*
 * Three scalar double-precision filters, each designed by Configure and then run one sample at a
 * time per channel with two channels of state: a Butterworth cascade of state-variable sections
 * plus an optional one-pole stage, a peaking biquad whose added part is bent by a clamped sine,
 * and a chain of one-pole stages whose coefficient shrinks as the signal pulls away from the
 * state. Process only reads the coefficients. State persists across later Configure calls, so a
 * redesign changes the coefficients while the running signal goes on, except that Butterworth
 * clears the sections it no longer uses.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

// The filters in their plainest scalar form, one channel at a time, with every coefficient
// designed by the textbook formulas: the oracle for the vectorised filters and designs.
namespace kestrin::test::scalar
{
constexpr double pi = 3.14159265358979323846;

class Butterworth
{
public:
    void Configure (bool isHighpass, int order, double f, double fs)
    {
        highpass = isHighpass;
        // An odd order adds the one-pole stage: order 5 gives two second-order sections plus that
        // stage.
        firstOrderOn = order % 2 != 0;
        const auto newCount = order / 2;
        // Sections above the new count are cleared, so that if the order grows later they start
        // from zero rather than from old state; the sections still in use keep their state.
        for (auto i = (size_t) newCount; i < 8; ++i)
            for (auto& channel : states)
                channel.ic1[i] = channel.ic2[i] = 0.0;
        sectionCount = newCount;

        // This is the prewarped g = tan (pi f / fs), with f clamped just below 0.498 fs so that
        // the tangent stays finite; at 48 kHz the limit is about 23.9 kHz.
        const auto g = std::tan (pi * std::min (f, (double) 0.498f * fs) / fs);
        for (auto i = (size_t) 0; i < (size_t) sectionCount; ++i)
        {
            // The damping follows the Butterworth pole spacing 2 sin (pi (2i + 1) / 4n); for n = 2
            // sections it is about 0.765 and 1.848.
            k[i] = 2.0 * std::sin (pi * (2.0 * (double) i + 1.0) / (4.0 * sectionCount));
            a1[i] = 1.0 / (1.0 + g * (g + k[i]));
            a2[i] = g * a1[i];
            a3[i] = g * a2[i];
        }

        const auto omega = 2.0 * pi * f;
        // The one-pole stage uses the bilinear transform without prewarping, and its f is not
        // clamped as the sections' is.
        c0 = omega / (2.0 * fs + omega);
        c1 = (2.0 * fs - omega) / (2.0 * fs + omega);
    }

    double Process (double x, int channel)
    {
        auto& s = states[(size_t) channel];
        for (auto i = (size_t) 0; i < (size_t) sectionCount; ++i)
        {
            // Within a section, v1 is the band-pass output and v2 the low-pass output; each
            // integrator state is then updated as 2v minus its old value.
            const auto v3 = x - s.ic2[i];
            const auto v1 = a1[i] * s.ic1[i] + a2[i] * v3;
            const auto v2 = s.ic2[i] + a2[i] * s.ic1[i] + a3[i] * v3;
            s.ic1[i] = 2.0 * v1 - s.ic1[i];
            s.ic2[i] = 2.0 * v2 - s.ic2[i];
            // A section's high-pass is its input minus k times the band-pass minus the low-pass;
            // in low-pass mode v2 feeds the next section.
            x = highpass ? x - k[i] * v1 - v2 : v2;
        }

        if (! firstOrderOn)
            return x;

        const auto y = c0 * (x + s.x1) + c1 * s.y1;
        s.x1 = x;
        s.y1 = y;
        // The high-pass of the one-pole stage is its input minus its low-pass.
        return highpass ? x - y : y;
    }

private:
    struct State
    {
        std::array<double, 8> ic1{}, ic2{};
        double x1 = 0.0, y1 = 0.0;
    };

    bool highpass = false, firstOrderOn = false;
    int sectionCount = 0;
    std::array<double, 8> k{}, a1{}, a2{}, a3{};
    double c0 = 0.0, c1 = 0.0;
    std::array<State, 2> states;
};

class Peak
{
public:
    void Configure (double fs, double f, double bandwidth)
    {
        // omega is capped at 3.12 radians, just below pi, so sin (omega), which divides below,
        // stays away from zero.
        const auto omega = std::min (2.0 * pi * f / fs, 3.12);
        const auto sn = std::sin (omega);
        // The constant is ln 2 / 2, giving the bandwidth-in-octaves form of alpha; the sinh
        // argument is capped at 0.99.
        const auto alpha = sn * std::sinh (std::min (0.34657359027997 * bandwidth * omega / sn, 0.99));
        // A = 10^(gain / 40) with a fixed gain of 20 dB, which makes A = sqrt (10).
        const auto A = std::sqrt (10.0);
        b0 = 1.0 + alpha * A;
        b1 = a1 = -2.0 * std::cos (omega);
        b2 = 1.0 - alpha * A;
        a0 = 1.0 + alpha / A;
        a2 = 1.0 - alpha / A;
        valid = true;
    }

    double Process (double x, int channel, double amount)
    {
        // Before the first Configure call, the input passes through unchanged.
        if (! valid)
            return x;

        auto& s = states[(size_t) channel];
        const auto y = (b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2) / a0;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        // Only the difference the peak adds is scaled, then bent by a sine clamped to a quarter
        // turn, so it stays within plus or minus 1. For example, a difference of 0.5 at amount 0.8
        // adds sin (0.4), about 0.389.
        return x + std::sin (std::clamp ((y - x) * amount, -pi / 2.0, pi / 2.0));
    }

private:
    struct State
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    bool valid = false;
    std::array<State, 2> states;
};

class Ladder
{
public:
    void Configure (bool isHighpass, int stages, double f, double fs, double newDrive)
    {
        highpass = isHighpass;
        stageCount = stages;
        drive = newDrive;
        const auto omega = 2.0 * pi * f;
        // These are the bilinear one-pole coefficients without prewarping, so g = 1 - a = 2 omega
        // / (2 fs + omega).
        a = (2.0 * fs - omega) / (2.0 * fs + omega);
        g = 1.0 - a;
    }

    double Process (double x, int channel)
    {
        auto& y = states[(size_t) channel];
        for (auto i = (size_t) 0; i < (size_t) stageCount; ++i)
        {
            if (highpass)
            {
                y[i] = a * y[i] + g * x;
                // With drive 0 the stage is linear; a larger gap between input and state shrinks
                // a, and the output works out to collapsedA times (x - y).
                const auto collapsedA = a / (std::abs (x - y[i]) * drive + 1.0);
                x = x - ((1.0 - collapsedA) * x + collapsedA * y[i]);
            }
            else
            {
                // The gap is measured against the state the linear update would give; the state
                // then moves toward x by the shrunk coefficient.
                const auto collapsedG = g / (std::abs (x - (a * y[i] + g * x)) * drive + 1.0);
                y[i] = (1.0 - collapsedG) * y[i] + collapsedG * x;
                x = y[i];
            }
        }
        return x;
    }

private:
    bool highpass = false;
    int stageCount = 0;
    double a = 0.0, g = 0.0, drive = 1.0;
    // Each channel has its own row of eight stage states.
    std::array<std::array<double, 8>, 2> states{};
};
} // namespace kestrin::test::scalar
