#include "GrungeLadderFilter.h"

#include <algorithm>
#include <cmath>

void GrungeLadderFilter::Configure (bool isHighpass, int stages, double f, double fs, double newDrive)
{
    constexpr double pi = 3.14159265358979323846;

    highpass = isHighpass;
    stageCount = std::clamp (stages, 0, maxStages);
    drive = newDrive;

    const auto omega = 2.0 * pi * f;
    const auto D = 2.0 * fs + omega;
    a = D != 0.0 ? (2.0 * fs - omega) / D : 0.0;
    g = 1.0 - a;
}

double GrungeLadderFilter::processChannel (double x, std::array<double, maxStages>& y) const
{
    for (auto i = (size_t) 0; i < (size_t) stageCount; ++i)
    {
        if (highpass)
        {
            y[i] = a * y[i] + g * x;
            const auto t = std::abs (x - y[i]) * drive + 1.0;
            const auto collapsedA = a / t;
            x = x - ((1.0 - collapsedA) * x + collapsedA * y[i]);
        }
        else
        {
            const auto t = std::abs (x - (a * y[i] + g * x)) * drive + 1.0;
            const auto collapsedG = g / t;
            y[i] = (1.0 - collapsedG) * y[i] + collapsedG * x;
            x = y[i];
        }
    }

    return x;
}

void GrungeLadderFilter::Process (double& left, double& right)
{
    left = processChannel (left, leftStages);
    right = processChannel (right, rightStages);
}
