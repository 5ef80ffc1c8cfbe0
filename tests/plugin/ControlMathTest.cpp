// The LFOs' inline sine and exponential against the C library's double functions, rounded to
// float: within one unit in the last place of a float over the arguments the LFOs use and past;
// and their run-wide forms against them, bit for bit.
#include "plugin/ControlMath.h"
#include "plugin/ControlMathRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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

// Runs of every length modulo the vector widths, with the values the scalar forms treat apart:
// huge and non-finite phases, and exponents past either end of the series' range; the run
// forms and, where the processor has both, each vector type's part of them.
TEST (ControlMath, RunFormsEqualTheScalarOnesBitForBit)
{
    std::vector<float> values;
    for (int i = -5000; i <= 5000; ++i)
        values.push_back ((float) i * 0.0371f);
    for (const auto special :
         { 88.8f, 88.79f, -104.0f, -104.01f, 1.0e30f, -1.0e30f, 3.0e15f,
           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
           std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.0f, 0.25f, -0.25f, 0.5f })
        values.push_back (special);

    std::vector<controlmath::runs::Forms> vectorForms{ controlmath::runs::Sse2() };
    if (controlmath::runs::HasAvx2())
        vectorForms.push_back (controlmath::runs::Avx2());

    const auto sameBits = [] (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; };
    const auto inSeriesRange = [] (float x)
    { return x >= controlmath::expBottom && x < controlmath::expTop; };
    const auto size = (int) values.size();
    for (const auto n : { size, size - 1, size - 2, size - 3 })
    {
        std::vector<float> sines ((size_t) n), exps ((size_t) n);
        controlmath::SinOfTurnsRun (values.data(), sines.data(), n);
        controlmath::ExpRun (values.data(), exps.data(), n);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_TRUE (sameBits (sines[(size_t) i], controlmath::SinOfTurns (values[(size_t) i])))
                << "sin of " << values[(size_t) i];
            ASSERT_TRUE (sameBits (exps[(size_t) i], controlmath::Exp (values[(size_t) i])))
                << "exp of " << values[(size_t) i];
        }

        for (const auto& forms : vectorForms)
        {
            const auto sinesDone = forms.sinOfTurns (values.data(), sines.data(), n);
            const auto expsDone = forms.exp (values.data(), exps.data(), n);
            ASSERT_GT (sinesDone, n - 4);
            ASSERT_EQ (expsDone, sinesDone);
            for (int i = 0; i < sinesDone; ++i)
            {
                ASSERT_TRUE (sameBits (sines[(size_t) i], controlmath::SinOfTurns (values[(size_t) i])))
                    << "sin of " << values[(size_t) i];
                if (inSeriesRange (values[(size_t) i]))
                {
                    ASSERT_TRUE (sameBits (exps[(size_t) i], controlmath::Exp (values[(size_t) i])))
                        << "exp of " << values[(size_t) i];
                }
            }
        }
    }
}
