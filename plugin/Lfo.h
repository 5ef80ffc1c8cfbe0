#pragma once

#include "plugin/ControlMath.h"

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
float triangle (float p);

// The shape's raw output. Brownian and the fractal shape set their slew target; the output
// of those two is the slewed value. The sine, the most common shape, is inline: the update
// asks for an output up to three times per sample while anything is modulated.
float RawOutputOfShape (LfoState& state);
inline float RawOutput (LfoState& state)
{
    return state.shape == Sine ? state.amplitude * controlmath::SinOfTurns (state.phase)
                               : RawOutputOfShape (state);
}

// The raw output without touching the state, as the editor's display needs it.
float PeekOutput (int shape, float amplitude, float phase, float phaseB, float phaseC, float slewValue);

// Bends an output in -1..1 with the curve exponent; near 1 it is left alone.
float BendByCurve (float output, float curvePower);
inline float ApplyCurve (float output, float curvePower)
{
    return curvePower > 0.99f && curvePower < 1.01f ? output : BendByCurve (output, curvePower);
}

// The exponent for a normalised curve setting: exp(1.7) at -100, 1 at 0, exp(-1.7) at +100.
float CurvePowerFor (float normalisedCurve);
} // namespace lfo
