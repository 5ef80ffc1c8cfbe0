#pragma once

#include <limits>

// Remembers the last argument and result of a costly pure function: the control-rate update
// runs on every sample while anything is modulated, but most of its inputs sit still.
class LastValueCache
{
public:
    template <typename Function>
    float Get (float argument, Function&& function)
    {
        if (argument != lastArgument)
        {
            lastArgument = argument;
            lastResult = function (argument);
        }

        return lastResult;
    }

private:
    float lastArgument = std::numeric_limits<float>::quiet_NaN();
    float lastResult = 0.0f;
};
