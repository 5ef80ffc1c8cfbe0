// The LFOs' inline sine and exponential against the C library's double functions, rounded to
// float: within one unit in the last place of a float over the arguments the LFOs use and past.
#include "plugin/ControlMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// One float ulp of the expected value, and no less than one ulp of 1 for a sine near zero.
void expectWithinOneUlp (float actual, double expected, double floor, const char* what, double x)
{
    const auto ulp = std::max (std::abs (expected), floor) * (double) std::numeric_limits<float>::epsilon();
    ASSERT_LE (std::abs ((double) actual - expected), ulp) << what << " (" << x << ")";
}
} // namespace

TEST (ControlMath, SineAndExponentialAreWithinAFloatsRounding)
{
    for (int i = -200000; i <= 200000; ++i)
    {
        const auto turns = (float) i * 1.0e-5f;
        expectWithinOneUlp (controlmath::SinOfTurns (turns), std::sin (6.283185307179586 * (double) turns),
                            1.0, "sin", turns);
    }

    for (int i = -8700; i <= 8870; ++i) // normal floats only
    {
        const auto x = (float) i * 0.01f;
        expectWithinOneUlp (controlmath::Exp (x), std::exp ((double) x), 0.0, "exp", x);
    }

    EXPECT_EQ (controlmath::Exp (100.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ (controlmath::Exp (-200.0f), 0.0f);
    EXPECT_TRUE (std::isnan (controlmath::Exp (std::numeric_limits<float>::quiet_NaN())));
}
