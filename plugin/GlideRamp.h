#pragma once

#include <algorithm>
#include <cmath>

// Moves a control toward its target by a fixed step per update, stopping at the target.
struct GlideRamp
{
    float target = 0.0f;
    float current = 0.0f;
    float step = 0.0f;

    void Advance()
    {
        if (current < target)
            current = std::min (current + step, target);
        else if (current > target)
            current = std::max (current - step, target);
    }

    float Distance() const { return std::abs (target - current); }
};
