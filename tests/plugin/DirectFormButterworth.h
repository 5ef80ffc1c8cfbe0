#pragma once

#include <array>
#include <cmath>

namespace kestrin::test
{
// The Butterworth filter in its textbook form: bilinear-transformed sections in direct form
// II, designed from a = tan (pi fc / fs). It fixes the transfer function the plug-in's
// sections must have; its states grow as the cutoff falls, so it is only a reference for a
// filter that stands still.
class DirectFormButterworth
{
public:
    DirectFormButterworth (bool isHighpass, int order, double f, double fs)
        : highpass (isHighpass)
        , sectionCount (order / 2)
        , firstOrderOn (order % 2 != 0)
    {
        constexpr double pi = 3.14159265358979323846;
        const auto fc = std::fmin (f, (double) 0.498f * fs);
        const auto a = std::tan (pi * fc / fs);
        k = highpass ? -2.0 : 2.0;

        for (int i = 0; i < sectionCount; ++i)
        {
            const auto r = std::sin (pi * (2.0 * i + 1.0) / (4.0 * sectionCount));
            const auto s = a * a + 2.0 * a * r + 1.0;
            gain[(size_t) i] = (highpass ? 1.0 : a * a) / s;
            d1[(size_t) i] = 2.0 * (1.0 - a * a) / s;
            d2[(size_t) i] = -(a * a - 2.0 * a * r + 1.0) / s;
        }

        const auto omega = 2.0 * pi * f;
        const auto D = 2.0 * fs + omega;
        c0 = omega / D;
        c1 = (2.0 * fs - omega) / D;
    }

    double Process (double x)
    {
        for (size_t i = 0; i < (size_t) sectionCount; ++i)
        {
            const auto w0 = x + d1[i] * w1[i] + d2[i] * w2[i];
            x = gain[i] * (w0 + k * w1[i] + w2[i]);
            w2[i] = w1[i];
            w1[i] = w0;
        }

        if (! firstOrderOn)
            return x;

        const auto y = c0 * (x + x1) + c1 * y1;
        x1 = x;
        y1 = y;
        return highpass ? x - y : y;
    }

private:
    bool highpass;
    int sectionCount;
    bool firstOrderOn;
    double k = 2.0, c0 = 0.0, c1 = 0.0, x1 = 0.0, y1 = 0.0;
    std::array<double, 8> gain{}, d1{}, d2{}, w1{}, w2{};
};
} // namespace kestrin::test
