#pragma once

#include "plugin/FloorOf.h"

#include <array>
#include <cmath>

// The Stepsweep: step j is a gate open during the first half of every period of 2^(j-1)
// quarter notes, like the binary digits of the song position; the offsets of the open steps
// add up, each with a squared law so small offsets stay fine-grained.
struct StepModulator
{
    static constexpr int numSteps = 10;
    // A step offset within this of zero is not routed; an open step adds
    // stepScale d |d| of its offset d, and each filter's sum is limited to +-sumLimit.
    static constexpr float deadZone = 0.001f;
    static constexpr float stepScale = 20.0f;
    static constexpr float sumLimit = 2.0f;

    // Whether a step's normalised setting routes it, and what it adds while open.
    static bool IsRouted (float normalised) { return std::abs (normalised - 0.5f) > deadZone; }
    static float StepOffset (float normalised)
    {
        const auto d = normalised - 0.5f;
        return stepScale * d * std::abs (d);
    }

    struct Result
    {
        std::array<bool, numSteps> gates{};
        float highpassSum = 0.0f;
        float lowpassSum = 0.0f;
        bool active = false; // any offset away from zero
    };

    // hpOffsets / lpOffsets are the normalised step parameters (0.5 = no offset);
    // offsetQuarterNotes is the sequencer offset in units.
    static Result Evaluate (double ppq, double offsetQuarterNotes,
                            const std::array<float, numSteps>& hpOffsets,
                            const std::array<float, numSteps>& lpOffsets);

    // The position the steps run on, in quarter notes. The 0.01 moves a position that lands
    // exactly on a boundary into the following step.
    static double Position (double ppq, double offsetQuarterNotes) { return ppq + 0.01 + offsetQuarterNotes; }

    // floor (2 p) of the offset position p: every gate is a bit of it, so the result can only
    // change where it does. Inline: it is asked on every update.
    static double EdgeIndex (double ppq, double offsetQuarterNotes)
    {
        return FloorOf (2.0 * Position (ppq, offsetQuarterNotes));
    }
    // Positions whose edge index is no longer an exact integer, where the gates are found the
    // long way round.
    static bool IsExactEdgeIndex (double edgeIndex) { return edgeIndex > -4.0e18 && edgeIndex < 4.0e18; }
};

// Evaluates the Stepsweep only where a step edge can fall: between two edges, and while the
// block's step settings stand, the last result holds.
class StepsweepCache
{
public:
    // The step settings may have changed: the next evaluation starts afresh.
    void Invalidate() { valid = false; }

    // Returns the result for the position; changed is set when it was evaluated anew.
    const StepModulator::Result& Evaluate (double ppq, double offsetQuarterNotes,
                                           const std::array<float, StepModulator::numSteps>& hpOffsets,
                                           const std::array<float, StepModulator::numSteps>& lpOffsets,
                                           bool& changed)
    {
        const auto edge = StepModulator::EdgeIndex (ppq, offsetQuarterNotes);
        changed = ! (valid && edge == lastEdge && StepModulator::IsExactEdgeIndex (edge));

        if (changed)
        {
            result = StepModulator::Evaluate (ppq, offsetQuarterNotes, hpOffsets, lpOffsets);
            lastEdge = edge;
            valid = true;
        }

        return result;
    }

    // Whether the last result holds at every position between these two. Through a run the
    // positions move one way, so it holds wherever both ends share its edge index.
    bool HoldsBetween (double firstPpq, double lastPpq, double offsetQuarterNotes) const
    {
        const auto edge = StepModulator::EdgeIndex (firstPpq, offsetQuarterNotes);
        return valid && edge == lastEdge && StepModulator::IsExactEdgeIndex (edge) &&
               StepModulator::EdgeIndex (lastPpq, offsetQuarterNotes) == edge;
    }
    const StepModulator::Result& Last() const { return result; }

private:
    StepModulator::Result result;
    double lastEdge = 0.0;
    bool valid = false;
};
