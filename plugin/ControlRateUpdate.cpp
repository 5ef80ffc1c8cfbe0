// The control-rate update: host position, Stepsweep and LFOs, and the glide of the four
// filter controls toward their modulated targets. It re-arms itself while anything moves, so
// it runs on every sample then and not at all once everything has settled. Each update is
// recorded in the run's design batch; the batch's designs are computed together once the run's
// updates are known, and each reaches the filters at the frame of its update.
#include "plugin/ControlSteps.h"

static_assert (DesignBatch::capacity >= MainAudioProcessor::framesPerRun,
               "a run's updates must fit the batch");

namespace
{
constexpr float glideSeconds = 0.02f;
constexpr float modulatedGlideSeconds = 0.004f;
constexpr float frequencySettleDistance = 0.0002f;
constexpr float resonanceSettleDistance = 0.0003f;
constexpr auto resonanceOnThreshold = ResonancePeakFilter::minimumAmount;

struct Slope
{
    int order;
    float peakBandwidthOctaves;
};

// Slope mode to filter order and resonance-peak bandwidth; modes past the names bypass.
Slope slopeForMode (int mode)
{
    static constexpr Slope slopes[] = { { 0, 3.0f }, { 1, 2.0f }, { 2, 1.25f }, { 4, 0.707f }, { 8, 0.5f } };
    return mode >= 0 && mode < 5 ? slopes[mode] : slopes[0];
}

// The dampings of the sections of an order, which the batch keeps for its run.
void fillDampings (double (&damping)[DesignBatch::maxSections], int order)
{
    for (int i = 0; i < DesignBatch::maxSections; ++i)
        damping[i] = ButterworthFilter::SectionDamping (order / 2, i);
}
} // namespace

double MainAudioProcessor::updateSampleRate()
{
    if (const auto hostRate = getSampleRate();
        isPlausibleSampleRate (hostRate) && hostRate != lastValidSampleRate.load (std::memory_order_relaxed))
        lastValidSampleRate.store (hostRate, std::memory_order_relaxed);

    return lastValidSampleRate.load (std::memory_order_relaxed) *
           (double) oversamplingFactor.load (std::memory_order_relaxed);
}

void MainAudioProcessor::PreCalculate()
{
    const auto fs = updateSampleRate();
    applyPendingLfoResets();

    const auto frame = currentFrameInBlock();
    runPositions.Cover (frame, fs, transport, settings);
    currentPpq = runPositions.Ppq (frame);

    if (currentPpq == 0.0)
        for (auto& state : lfoStates)
            state->Reset();

    prepareLfos (fs, frame);
    auto sums = stepSums (currentPpq);
    runLfos (fs, sums);

    glides.Glide (modulatedTargets (sums, normalisedControls()), glideInverseTau (sums.active, fs));
    recordDesign (fs, frame);

    if (sums.active || glides.Distance (ControlGlides::hpFrequency) > frequencySettleDistance ||
        glides.Distance (ControlGlides::lpFrequency) > frequencySettleDistance ||
        glides.Distance (ControlGlides::hpResonance) > resonanceSettleDistance ||
        glides.Distance (ControlGlides::lpResonance) > resonanceSettleDistance)
        RequestRecalculation();
}

float MainAudioProcessor::glideInverseTau (bool modulated, double fs)
{
    return inverseGlideSamples.Get ((modulated ? modulatedGlideSeconds : glideSeconds) * (float) fs,
                                    [] (float x) { return 1.0f / x; });
}

void MainAudioProcessor::recordDesign (double fs, int frame)
{
    const auto controls = glides.Currents();
    recordDesigns (fs, frame, 1, &controls);
}

void MainAudioProcessor::recordDesigns (double fs, int firstFrame, int numFrames, const __m128* controls)
{
    auto& b = designs;

    // The run's first update sets what the run shares: its block's settings.
    if (b.count == 0)
    {
        const auto hpSlope = slopeForMode (settings.hpMode);
        const auto lpSlope = slopeForMode (settings.lpMode);
        b.butterworth = settings.filterMode != 1;
        b.peaks = false;
        if (b.hpOrder != hpSlope.order)
            fillDampings (b.hpDamping, hpSlope.order);
        if (b.lpOrder != lpSlope.order)
            fillDampings (b.lpDamping, lpSlope.order);
        b.hpOrder = hpSlope.order;
        b.lpOrder = lpSlope.order;
        b.hpBandwidth = (double) hpSlope.peakBandwidthOctaves;
        b.lpBandwidth = (double) lpSlope.peakBandwidthOctaves;
    }

    // Each control vector gives both cutoffs' logarithms, c ln 1000 + ln 20, from its first two
    // lanes, and both resonances, 10 c^6, from its last two.
    const auto scale = _mm_setr_ps (freqLogScale, freqLogScale, 1.0f, 1.0f);
    const auto offset = _mm_setr_ps (freqLogOffset, freqLogOffset, 0.0f, 0.0f);
    const auto threshold = _mm_set1_ps (resonanceOnThreshold);
    auto peaks = _mm_setzero_ps();

    // A run holds at most one update per frame, so it never outgrows the batch.
    auto u = (size_t) b.count;
    for (int n = 0; n < numFrames; ++n, ++u)
    {
        const auto c = controls[n];
        const auto logs = _mm_cvtps_pd (_mm_add_ps (_mm_mul_ps (c, scale), offset));
        const auto c2 = _mm_mul_ps (c, c);
        const auto resonances = _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (_mm_set1_ps (10.0f), c2), c2), c2);

        b.frame[u] = firstFrame + n;
        b.sampleRate[u] = fs;
        _mm_storel_pd (b.hpLogCutoff + u, logs);
        _mm_storeh_pd (b.lpLogCutoff + u, logs);
        b.hpResonance[u] = _mm_cvtss_f32 (_mm_movehl_ps (resonances, resonances));
        b.lpResonance[u] = _mm_cvtss_f32 (_mm_shuffle_ps (resonances, resonances, 3));
        peaks = _mm_or_ps (peaks, _mm_cmpgt_ps (resonances, threshold));
    }

    b.count = (int) u;
    b.peaks = b.peaks || (_mm_movemask_ps (peaks) & 0b1100) != 0;
}

void MainAudioProcessor::PrepareRun()
{
    if (designs.count == 0)
        return;

    // The filters read their designs in the batch; the new designs are about to overwrite them.
    hpButterworth->HoldDesign();
    lpButterworth->HoldDesign();
    hpPeak->HoldDesign();
    lpPeak->HoldDesign();
    designKernel (designs);
}
