#pragma once

#include "plugin/ControlMath.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>

// The running record of one LFO. It advances once per control-rate update; the shape,
// phases and slew decide its output.
struct LfoState
{
    LfoState();

    // Restarts the phases and the random walk.
    void Reset();

    int shape = 1;
    float amplitude = 1.0f;
    float syncPhase = 0.0f;
    float phase = 0.0f;
    float phaseB = 0.0f, phaseC = 0.0f;
    float increment = 0.0f, incrementB = 0.0f, incrementC = 0.0f;
    float walk = 0.0f;
    float walkStep = 0.01f;
    float curvePower = 1.0f;
    bool tempoLocked = false;
    float slewTarget = 0.0f, slewValue = 0.0f;
    float slewStep = 0.00003f;

    std::mt19937 generator;
    std::uniform_real_distribution<double> distribution{ -1.0, 1.0 };
};

namespace lfo
{
// An LFO amount (target or cross-modulation) within this of zero is not routed.
inline constexpr float targetDeadZone = 0.01f;

enum Shape
{
    Sine = 0,
    Triangle = 1,
    Saw = 2,
    Square = 3,
    RandomTriangle = 4,
    Brownian = 5,
    DecayTriangle = 6,
    FractalSaw = 7
};

// -1 at p = 0, +1 at p = 0.5.
inline float triangle (float p)
{
    return p < 0.5f ? 4.0f * p - 1.0f : (0.75f - p) * 4.0f;
}
// The triangle of four phases at once, with the same operations.
inline __m128 triangles (__m128 p)
{
    const auto four = _mm_set1_ps (4.0f);
    const auto rising = _mm_cmplt_ps (p, _mm_set1_ps (0.5f));
    return _mm_or_ps (_mm_and_ps (rising, _mm_sub_ps (_mm_mul_ps (four, p), _mm_set1_ps (1.0f))),
                      _mm_andnot_ps (rising, _mm_mul_ps (_mm_sub_ps (_mm_set1_ps (0.75f), p), four)));
}

// The shape's raw output. Brownian and the fractal shape set their slew target; the output
// of those two is the slewed value. The sine and the triangle, the most common shapes, are
// inline: the update asks for an output up to three times per sample while anything is
// modulated.
float RawOutputOfShape (LfoState& state);
inline float RawOutput (LfoState& state)
{
    if (state.shape == Sine)
        return state.amplitude * controlmath::SinOfTurns (state.phase);
    if (state.shape == Triangle)
        return state.amplitude * triangle (state.phase);
    return RawOutputOfShape (state);
}

// Moves the slewed value one step toward its target.
inline void StepSlew (LfoState& s)
{
    if (s.slewValue < s.slewTarget)
        s.slewValue = std::min (s.slewValue + s.slewStep, s.slewTarget);
    else if (s.slewValue > s.slewTarget)
        s.slewValue = std::max (s.slewValue - s.slewStep, s.slewTarget);
}

// Three incommensurate speeds make the "Random tri" shape wander: phases B and C run at these
// multiples of the main phase's speed.
inline constexpr float phaseBSpeedRatio = 1.28396548763f;
inline constexpr float phaseCSpeedRatio = 0.82343668762f;

// The phases' increments per update at a speed of hz.
inline void SetIncrements (float hz, float inverseSampleRate, float& increment, float& incrementB,
                           float& incrementC)
{
    if (hz >= 0.0f)
    {
        increment = hz * inverseSampleRate;
        incrementB = phaseBSpeedRatio * hz * inverseSampleRate;
        incrementC = phaseCSpeedRatio * hz * inverseSampleRate;
    }
    else
    {
        increment = 0.0f;
    }
}

inline void AdvancePhases (LfoState& s)
{
    s.phase += s.increment;
    s.phaseB += s.incrementB;
    s.phaseC += s.incrementC;
}

// Phases that left float range (absurd host tempi) restart instead of poisoning the output.
inline void KeepPhaseInRange (float& phase)
{
    // Nearly always in range already, which one comparison tells.
    if (std::abs (phase) < 1.0f)
        return;

    if (phase >= 1.0f)
        phase -= 1.0f;

    if (! std::isfinite (phase))
        phase = 0.0f;
}

inline void KeepPhasesInRange (LfoState& s)
{
    for (auto* phase : { &s.phase, &s.phaseB, &s.phaseC, &s.syncPhase })
        KeepPhaseInRange (*phase);
}

// The raw output without touching the state, as the editor's display needs it.
float PeekOutput (int shape, float amplitude, float phase, float phaseB, float phaseC, float slewValue);

// Bends an output in -1..1 with the curve exponent; near 1 it is left alone.
float BendByCurve (float output, float curvePower);
inline bool CurveIsStraight (float curvePower)
{
    return curvePower > 0.99f && curvePower < 1.01f;
}
inline float ApplyCurve (float output, float curvePower)
{
    return CurveIsStraight (curvePower) ? output : BendByCurve (output, curvePower);
}

// The exponent for a normalised curve setting: exp(1.7) at -100, 1 at 0, exp(-1.7) at +100.
float CurvePowerFor (float normalisedCurve);
} // namespace lfo
