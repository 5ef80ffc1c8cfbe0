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
    beginDesigns();
    recordDesign (fs, frame, glides.Currents());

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

void MainAudioProcessor::beginDesigns()
{
    // The run's first update sets what the run shares: its block's settings.
    auto& b = designs;
    if (b.count != 0)
        return;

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
