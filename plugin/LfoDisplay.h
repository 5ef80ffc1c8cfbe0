#pragma once

#include "plugin/Lfo.h"

#include <atomic>

// The fields of an LfoState that the editor needs to draw the LFO's position, copied after
// every update so the editor never reads the audio thread's record.
struct LfoDisplay
{
    std::atomic<int> shape{ 1 };
    std::atomic<float> amplitude{ 1.0f }, phase{ 0.0f }, phaseB{ 0.0f }, phaseC{ 0.0f }, slewValue{ 0.0f },
        curvePower{ 1.0f };

    void Publish (const LfoState& s)
    {
        constexpr auto relaxed = std::memory_order_relaxed;
        shape.store (s.shape, relaxed);
        amplitude.store (s.amplitude, relaxed);
        phase.store (s.phase, relaxed);
        phaseB.store (s.phaseB, relaxed);
        phaseC.store (s.phaseC, relaxed);
        slewValue.store (s.slewValue, relaxed);
        curvePower.store (s.curvePower, relaxed);
    }

    float Output() const
    {
        constexpr auto relaxed = std::memory_order_relaxed;
        const auto raw =
            lfo::PeekOutput (shape.load (relaxed), amplitude.load (relaxed), phase.load (relaxed),
                             phaseB.load (relaxed), phaseC.load (relaxed), slewValue.load (relaxed));
        return lfo::ApplyCurve (raw, curvePower.load (relaxed));
    }
};
