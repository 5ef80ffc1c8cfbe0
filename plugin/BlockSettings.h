#pragma once

#include <array>

// The parameters the control-rate update reads, taken once per block. The update may run on
// every sample while anything is modulated, and these move only when the host or the editor
// move them, so reading them per block costs nothing audible and saves most of the update.
// The four filter controls are not here: the update reads them live, so a knob move lands
// on the next sample.
struct BlockSettings
{
    struct Lfo
    {
        int sync = 0;
        int shape = 1;
        float tempoLength = 64.0f;  // quarter notes per cycle in "Tempo" sync
        float tempoHz = 0.0f;       // cycles per second at the host's tempo
        float syncTolerance = 0.0f; // the drift from the host's phase that "Tempo" sync corrects
        float speed = 0.5f;         // normalised
        float phase = 0.5f;         // normalised
        float curvePower = 1.0f;
        std::array<float, 4> targetAmounts{}; // -1..1 toward hp freq, lp freq, hp reso, lp reso
        std::array<float, 4> routedAmounts{}; // the same with the amounts near zero as zero
        bool routed = false;                  // any target amount away from zero
        float drivenBy = 0.0f;                // -1..1, the other LFO's drive on this one's speed
    };

    int hpMode = 2;
    int lpMode = 2;
    int filterMode = 0;
    std::array<Lfo, 2> lfos;
    std::array<float, 10> hpStepOffsets{}, lpStepOffsets{}; // normalised, 0.5 = none
    double stepOffsetQuarterNotes = 0.0;
};
