#pragma once

#include "plugin/ButterworthFilter.h"
#include "plugin/ResonancePeakFilter.h"

// The control-rate updates of one run of frames, and the filter designs computed from them.
// The control pass records each update's inputs; a vector kernel then designs all of them at
// once, across the updates; the audio pass hands each design to the filters at its frame.
// Arrays run across the updates, so a kernel loads and stores whole vectors; each is padded
// so that the last vector may run past the count.
struct DesignBatch
{
    // A run's frames (the processor base's framesPerRun, which the processor checks): the
    // design kernels include no framework header.
    static constexpr int capacity = 32;
    static constexpr int widestVector = 4;
    static constexpr int padded = capacity + widestVector;
    static constexpr int maxSections = ButterworthFilter::maxSections;
    // The lowpass's resonance peak sits this far below its cutoff.
    static constexpr float lpPeakRatio = 0.9f;

    // What the whole run shares: the settings of its block.
    int count = 0;
    bool butterworth = true; // else only the cutoffs are computed
    bool peaks = false;      // some update has a resonance on; else the peaks are not designed
    int hpOrder = 0, lpOrder = 0;
    double hpDamping[maxSections] = {}, lpDamping[maxSections] = {}; // of each section, for the order
    double hpBandwidth = 3.0, lpBandwidth = 3.0;

    // Each update's inputs: its frame, sample rate, the natural logarithms of both cutoffs in
    // Hz, and the resonance amounts.
    alignas (32) int frame[padded] = {};
    alignas (32) double sampleRate[padded] = {};
    alignas (32) double hpLogCutoff[padded] = {};
    alignas (32) double lpLogCutoff[padded] = {};
    alignas (32) float hpResonance[padded] = {};
    alignas (32) float lpResonance[padded] = {};

    // Each update's design. The cutoffs are rounded to float, as the controls are kept.
    alignas (32) double hpCutoff[padded] = {};
    alignas (32) double lpCutoff[padded] = {};
    alignas (32) double lpPeakFrequency[padded] = {}; // the lowpass peak sits a little below

    // A Butterworth filter's design: g = tan (pi fc / fs), each section's integrator gains
    // a1 = 1 / (1 + g (g + k)), a2 = g a1, a3 = g a2, and the first-order section's c0, c1.
    // The gains lie as the filter reads them, a pair of equal doubles per update (see
    // ButterworthFilter::SectionGains), so the filter reads its design where it lies here.
    struct Butterworth
    {
        static constexpr int pairStride = 2 * padded;
        alignas (32) double warped[padded] = {};
        alignas (32) double gains[maxSections][3][pairStride] = {};
        alignas (32) double c0[padded] = {};
        alignas (32) double c1[padded] = {};
    };
    // A peak's design: alpha and cos w, and the coefficients divided by a0, one array after
    // another as the peak reads them (see ResonancePeakFilter::Design).
    struct Peak
    {
        static constexpr int stride = padded;
        ResonancePeakFilter::Design At (int u) const { return { alpha + u, stride }; }

        alignas (32) double alpha[padded] = {};
        alignas (32) double cosine[padded] = {};
        alignas (32) double b0[padded] = {}, b1[padded] = {}, b2[padded] = {};
        alignas (32) double a1[padded] = {}, a2[padded] = {};
    };
    Butterworth hp, lp;
    Peak hpPeak, lpPeak;
};

static_assert (sizeof (DesignBatch::Peak) ==
                   ResonancePeakFilter::Design::size * DesignBatch::Peak::stride * sizeof (double),
               "a peak's arrays must follow one another without gaps");

// Designs the batch's updates with the widest vectors the processor has.
namespace designkernel
{
using Function = void (*) (DesignBatch&);

// Two lanes of SSE2, which every x86-64 processor has.
void DesignWithSse2 (DesignBatch& batch);
// Four lanes of AVX2 with fused multiply-adds; only where HasAvx2() says so.
void DesignWithAvx2 (DesignBatch& batch);
bool HasAvx2();

// The widest of the two this processor runs.
Function Best();
} // namespace designkernel
