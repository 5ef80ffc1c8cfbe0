/*
 * Works out each LFO shape's raw output from the phases in an LfoState, and bends outputs by a
 * curve exponent. Periodic shapes compute straight from the phases. Brownian and the fractal saw
 * only set a slew target and return the slewed value, which StepSlew moves toward it. PeekOutput
 * gives the same result without writing the state.
 */
#include "Lfo.h"

#include "plugin/ControlMath.h"

#include <algorithm>
#include <cmath>

LfoState::LfoState()
    : generator (std::random_device{}())
{
}

void LfoState::Reset()
{
    // The slew value, slew target and generator are left as they are.
    syncPhase = phase = phaseB = phaseC = 0.0f;
    walk = 0.0f;
}

namespace lfo
{
namespace
{

float wrapOnce (float p)
{
    // One subtraction wraps only values below 2, e.g. 0.99996 + 0.0001 gives 0.00006.
    return p >= 1.0f ? p - 1.0f : p;
}

float fractalSawTarget (float phase, float amplitude)
{
    // frac (2^(k-1) y) / ln (2^k) for k = 1..8: a saw with ever finer, ever weaker copies.
    static constexpr float lnPowersOfTwo[] = { 0.6931472f, 1.3862944f, 2.0794415f, 2.7725887f,
                                               3.4657359f, 4.1588831f, 4.8520303f, 5.5451774f };
    const auto y = 1.0f - wrapOnce (phase + 0.0001f);
    float sum = 0.0f;
    float scale = 1.0f;

    for (const auto lnPower : lnPowersOfTwo)
    {
        const auto scaled = scale * y;
        sum += (scaled - std::floor (scaled)) / lnPower;
        scale *= 2.0f;
    }

    return (sum * sum - 1.9f) * amplitude * 0.3f;
}

float periodicOutput (int shape, float amplitude, float phase, float phaseB, float phaseC)
{
    switch (shape)
    {
    case Triangle:
        return amplitude * lfo::triangle (phase);
    case Saw:
        return amplitude * (1.0f - 2.0f * phase);
    case Square:
        return phase < 0.5f ? -amplitude : amplitude;
    case RandomTriangle:
        return amplitude *
               (float) ((double) (lfo::triangle (phase) + lfo::triangle (phaseB) + lfo::triangle (phaseC)) *
                        0.333333333);
    case DecayTriangle:
    {
        const auto q = wrapOnce (phase + 0.06f);
        const auto e = std::pow (1.0f - q, 6.0f);
        return amplitude * lfo::triangle (e);
    }
    default:
        return amplitude * controlmath::SinOfTurns (phase);
    }
}
} // namespace

float RawOutputOfShape (LfoState& s)
{
    if (s.shape == Brownian)
    {
        s.slewTarget = s.walk * s.amplitude;
        return s.slewValue;
    }

    if (s.shape == FractalSaw)
    {
        s.slewTarget = fractalSawTarget (s.phase, s.amplitude);
        return s.slewValue;
    }

    return periodicOutput (s.shape, s.amplitude, s.phase, s.phaseB, s.phaseC);
}

float PeekOutput (int shape, float amplitude, float phase, float phaseB, float phaseC, float slewValue)
{
    if (shape == Brownian || shape == FractalSaw)
        return slewValue;

    return periodicOutput (shape, amplitude, phase, phaseB, phaseC);
}

float BendByCurve (float output, float curvePower)
{
    auto v = std::clamp (output * 0.5f + 0.5f, 0.0f, 1.0f);
    // Settings at or below 1 mirror the power about the top. For example, power 0.5 maps 0 to 0.5,
    // and power 2 maps 0 to -0.5.
    v = curvePower <= 1.0f ? 1.0f - std::pow (1.0f - v, 1.0f / curvePower) : std::pow (v, curvePower);
    return 2.0f * v - 1.0f;
}

float CurvePowerFor (float normalisedCurve)
{
    // A setting of 0 gives exp(1.7), 0.5 gives 1, and 1 gives exp(-1.7).
    return 1.0f / std::exp ((2.0f * normalisedCurve - 1.0f) * 1.7f);
}
} // namespace lfo
