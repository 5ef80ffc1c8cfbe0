#pragma once

#include <array>

// The Stepsweep: step j is a gate open during the first half of every period of 2^(j-1)
// quarter notes, like the binary digits of the song position; the offsets of the open steps
// add up, each with a squared law so small offsets stay fine-grained.
struct StepModulator
{
    static constexpr int numSteps = 10;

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
};
