// The control-rate updates of a whole run in one call. While an LFO is routed, every frame
// asks for an update, so the run's updates are known to be one per frame before the first
// is made; what each update would work out afresh from block settings, the sample rate or
// the control values is then worked out once. The updates are the very ones PreCalculate
// makes frame by frame, in the same order of operations, which a test holds them to; the
// LFOs go LFO by LFO through the run where their routing allows (LfoRun.cpp). LFOs
// with a random walk or a slewed or host-synced decay shape, and runs that cross the song's
// start, where the LFOs restart, are left to PreCalculate.
#include "plugin/ControlSteps.h"

bool MainAudioProcessor::updatesEveryFrameWithPeriodicLfos() const
{
    if (! (settings.lfos[0].routed || settings.lfos[1].routed))
        return false;

    // The shape must already be the one the LFO runs, as it becomes at an LFO's first update.
    for (size_t i = 0; i < (size_t) numLfos; ++i)
        if (const auto shape = settings.lfos[i].shape;
            shape < lfo::Sine || shape > lfo::RandomTriangle || lfoStates[i]->shape != shape)
            return false;

    return true;
}

bool MainAudioProcessor::PreCalculateRun (int firstFrame, int numFrames)
{
    if (! wholeRunUpdates || ! updatesEveryFrameWithPeriodicLfos())
        return false;

    const auto fs = updateSampleRate();
    const auto end = firstFrame + numFrames;
    runPositions.Cover (firstFrame, fs, transport, settings);
    for (int frame = firstFrame; frame < end; ++frame)
        if (runPositions.Ppq (frame) == 0.0)
            return false;

    applyPendingLfoResets();
    updateWobbles (fs);
    for (size_t i = 0; i < (size_t) numLfos; ++i)
        lfoStates[i]->curvePower = settings.lfos[i].curvePower;

    const auto inverseSampleRate = inverseRate.Get ((float) fs, [] (float rate) { return 1.0f / rate; });
    const auto inverseTau = glideInverseTau (true, fs);
    const auto controls = normalisedControls();

    std::array<RunOfOutputs, numLfos> lfoOutputs;
    stepLfosAcrossRun (firstFrame, numFrames, inverseSampleRate, lfoOutputs);
    // The updates are recorded as they are glided: recording one overlaps the glide of the
    // next, which waits on the one before.
    {
        ControlGlides::Run glide (glides, inverseTau);
        beginDesigns();
        // Step edges are half a quarter note apart, so most runs hold none.
        const auto stepsHold = stepsweep.HoldsBetween (
            runPositions.Ppq (firstFrame), runPositions.Ppq (end - 1), settings.stepOffsetQuarterNotes);
        const auto heldSums = sumsOf (stepsweep.Last());
        for (int frame = firstFrame; frame < end; ++frame)
        {
            auto sums = stepsHold ? heldSums : stepSums (runPositions.Ppq (frame));
            for (size_t i = 0; i < (size_t) numLfos; ++i)
                addToSums (i, lfoOutputs[i][(size_t) (frame - firstFrame)], sums);
            recordDesign (fs, frame, glide.Glide (modulatedTargets (sums, controls)));
        }
    }

    currentPpq = runPositions.Ppq (end - 1);

    // The speeds were set here; the next update frame by frame sets them afresh.
    for (auto& last : lastSpeedInputs)
        last.shape = -1;

    RequestRecalculation();
    return true;
}
