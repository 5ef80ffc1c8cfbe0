/*
 * Runs up to maxStages one-pole stages in series, either lowpass or highpass. Configure sets the
 * pole a and gain g that every stage shares. Process divides each stage's coefficient by 1 +
 * drive·|difference| before updating that stage.
 */
#include "GrungeLadderFilter.h"

#include <algorithm>
#include <cmath>

void GrungeLadderFilter::Configure (bool isHighpass, int stageCountToUse, double f, double fs,
                                    double newDrive)
{
    constexpr double pi = 3.14159265358979323846;

    highpass = isHighpass;
    stageCount = std::clamp (stageCountToUse, 0, maxStages);
    drive = newDrive;

    const auto omega = 2.0 * pi * f;
    const auto D = 2.0 * fs + omega;
    // Bilinear one-pole with a = (2fs − ω)/(2fs + ω), so f = 0 gives a = 1 and g = 0; a zero
    // denominator yields a = 0 and g = 1.
    a = D != 0.0 ? (2.0 * fs - omega) / D : 0.0;
    g = 1.0 - a;
}

StereoDouble GrungeLadderFilter::Process (StereoDouble x)
{
    const StereoDouble pole (a), gain (g), sensitivity (drive), one (1.0);

    for (auto i = (size_t) 0; i < (size_t) stageCount; ++i)
    {
        auto& y = stages[i];

        if (highpass)
        {
            y = pole * y + gain * x;
            const auto t = Abs (x - y) * sensitivity + one;
            const auto collapsedA = pole / t;
            x = x - ((one - collapsedA) * x + collapsedA * y);
        }
        else
        {
            const auto t = Abs (x - (pole * y + gain * x)) * sensitivity + one;
            const auto collapsedG = gain / t;
            y = (one - collapsedG) * y + collapsedG * x;
            x = y;
        }
    }

    return x;
}
