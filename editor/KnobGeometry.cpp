/*
 * Turns a knob's bounds, step interval and value into plain numbers: centre, radius and sizing
 * unit, tick positions along the travel, and the coloured stretches of the value arc.
 */
#include "editor/KnobGeometry.h"

#include <algorithm>

namespace knob
{
namespace
{
constexpr double radiusPerSide = 0.4;
constexpr double unitPerRadius = 0.04;
constexpr double centreDrop = 6.0;
constexpr float smallestTickStep = 0.019f;
constexpr float largestTickStep = 0.79f;
constexpr float fallbackTickStep = 0.1f;
constexpr float lastTickSlack = 1.01f;
} // namespace

Geometry Measure (int x, int y, int width, int height)
{
    Geometry g;
    // A 117 x 117 area at (0, 0) gives radius 46.8, unit 1.872 and centre (58.5, 64.5).
    g.radius = std::min (radiusPerSide * height, radiusPerSide * width);
    g.unit = unitPerRadius * g.radius;
    g.centreX = x + 0.5 * width;
    g.centreY = y + 0.5 * height + centreDrop;
    return g;
}

float TickStep (double interval, double minimum, double maximum)
{
    const auto step = (float) (interval / (maximum - minimum));

    // Written so that a NaN (an empty range) also takes the fallback.
    if (! (step >= smallestTickStep && step <= largestTickStep))
        return fallbackTickStep;

    return step;
}

std::vector<float> TickProportions (float step)
{
    std::vector<float> ticks;

    // With step 0.1 the running float sum can end a little above 1 after ten additions; the bound
    // still keeps that last tick, giving 11.
    for (float t = 0.0f; t <= lastTickSlack; t += step)
        ticks.push_back (t);

    return ticks;
}

std::vector<Arc> ZoneArcs (const ZoneMap& zones, float startAngle, float range, float valueAngle)
{
    std::vector<Arc> arcs;
    double from = (double) startAngle;

    for (const auto& [zoneEnd, colour] : zones)
    {
        if (! ((double) valueAngle > from))
            break;

        // Zones {0.5: A, 1.0: B} with the value at 0.75 of the travel give A from the start to
        // halfway and B from there to 0.75; the next pass stops because from has reached the
        // value.
        const double to =
            std::min ((double) startAngle + (double) range * (double) zoneEnd, (double) valueAngle);
        arcs.push_back ({ (float) from, (float) to, colour });
        from = to;
    }

    return arcs;
}
} // namespace knob
