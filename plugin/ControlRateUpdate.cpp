// The control-rate update: host position, Stepsweep and LFOs, the glide of the four filter
// controls toward their modulated targets, and the design of the current mode's filters.
// It re-arms itself while anything moves, so it runs on every sample then and not at all
// once everything has settled.
#include "plugin/PluginProcessor.h"
#include "plugin/VectorMath.h"

namespace
{
constexpr float glideSeconds = 0.02f;
constexpr float modulatedGlideSeconds = 0.004f;
constexpr float frequencySettleDistance = 0.0002f;
constexpr float resonanceSettleDistance = 0.0003f;
constexpr auto resonanceOnThreshold = ResonancePeakFilter::minimumAmount;
constexpr float hpLadderDrive = 15.0f;
constexpr float lpLadderDrive = 80.0f;
constexpr float lpPeakFrequencyRatio = 0.9f;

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

float resonanceFrom (float u)
{
    const auto u2 = u * u;
    return 10.0f * u2 * u2 * u2;
}

float fourthPower (float x)
{
    const auto x2 = x * x;
    return x2 * x2;
}
} // namespace

void MainAudioProcessor::PreCalculate()
{
    if (const auto hostRate = getSampleRate(); isPlausibleSampleRate (hostRate))
        lastValidSampleRate.store (hostRate, std::memory_order_relaxed);

    const auto fs = lastValidSampleRate.load (std::memory_order_relaxed) *
                    (double) oversamplingFactor.load (std::memory_order_relaxed);

    applyPendingLfoResets();

    currentPpq = transport.hasPosition ? transport.PpqAtFrame (currentFrameInBlock(), fs) : 0.0;
    const auto bpm = transport.hasPosition ? (transport.hasBpm ? transport.bpm : 120.0) : 0.0;

    if (currentPpq == 0.0)
        for (auto& state : lfoStates)
            state->Reset();

    prepareLfos (fs, currentPpq);

    const auto hpSlope = slopeForMode (settings.hpMode);
    const auto lpSlope = slopeForMode (settings.lpMode);
    hpOrder = hpSlope.order;
    hpBandwidth = hpSlope.peakBandwidthOctaves;
    lpOrder = lpSlope.order;
    lpBandwidth = lpSlope.peakBandwidthOctaves;

    bool stepsChanged = false;
    const auto& steps = stepsweep.Evaluate (currentPpq, settings.stepOffsetQuarterNotes,
                                            settings.hpStepOffsets, settings.lpStepOffsets, stepsChanged);
    if (stepsChanged)
        for (size_t k = 0; k < (size_t) numSteps; ++k)
            stepGates[k].store (steps.gates[k], std::memory_order_relaxed);

    ModulationSums sums;
    sums.hpFreq = steps.highpassSum;
    sums.lpFreq = steps.lowpassSum;
    sums.active = steps.active;
    runLfos (fs, bpm, sums);

    // Each update moves a control by its remaining distance over tau, so the controls
    // approach their targets exponentially with a time constant of tau.
    const auto inverseTau = 1.0f / ((sums.active ? modulatedGlideSeconds : glideSeconds) * (float) fs);
    for (auto* ramp : { &hpFreqRamp, &lpFreqRamp, &hpResoRamp, &lpResoRamp })
        ramp->step = ramp->Distance() * inverseTau;

    hpFreqRamp.target = std::clamp (
        hpFreq->GetNormalizedValue() + ModulatedControls::frequencyDepth * sums.hpFreq, 0.0f, 1.0f);
    lpFreqRamp.target = std::clamp (
        lpFreq->GetNormalizedValue() + ModulatedControls::frequencyDepth * sums.lpFreq, 0.0f, 1.0f);
    hpResoRamp.target = std::clamp (hpReso->GetNormalizedValue() + sums.hpReso, 0.0f, 1.0f);
    lpResoRamp.target = std::clamp (lpReso->GetNormalizedValue() + sums.lpReso, 0.0f, 1.0f);

    for (auto* ramp : { &hpFreqRamp, &lpFreqRamp, &hpResoRamp, &lpResoRamp })
        ramp->Advance();

    hpCutoff = std::exp (hpFreqRamp.current * freqLogScale + freqLogOffset);
    lpCutoff = std::exp (lpFreqRamp.current * freqLogScale + freqLogOffset);
    hpResonance = resonanceFrom (hpResoRamp.current);
    lpResonance = resonanceFrom (lpResoRamp.current);

    designFilters (fs);

    if (sums.active || hpFreqRamp.Distance() > frequencySettleDistance ||
        lpFreqRamp.Distance() > frequencySettleDistance || hpResoRamp.Distance() > resonanceSettleDistance ||
        lpResoRamp.Distance() > resonanceSettleDistance)
        RequestRecalculation();
}

void MainAudioProcessor::designFilters (double fs)
{
    if (settings.filterMode == 1)
    {
        hpLadder->Configure (true, hpOrder, (double) hpCutoff, fs,
                             (double) (hpLadderDrive * fourthPower (hpResonance)));
        lpLadder->Configure (false, lpOrder, (double) lpCutoff, fs,
                             (double) (lpLadderDrive * fourthPower (lpResonance)));
        return;
    }

    // While anything is modulated this runs on every sample: the two filters' tangents and the
    // two peaks' sines, cosines and hyperbolic sines are each computed as one two-lane vector.
    const auto hpFrequency = (double) hpCutoff;
    const auto lpFrequency = (double) lpCutoff;
    const auto designHp = hpButterworth->NeedsDesign (true, hpOrder, hpFrequency, fs);
    const auto designLp = lpButterworth->NeedsDesign (false, lpOrder, lpFrequency, fs);

    if (designHp || designLp)
    {
        const auto g =
            vectormath::Tan (StereoDouble (ButterworthFilter::WarpedCutoffAngle (hpFrequency, fs),
                                           ButterworthFilter::WarpedCutoffAngle (lpFrequency, fs)));
        if (designHp)
            hpButterworth->ConfigureFromWarpedCutoff (true, hpOrder, hpFrequency, fs, g.Left());
        if (designLp)
            lpButterworth->ConfigureFromWarpedCutoff (false, lpOrder, lpFrequency, fs, g.Right());
    }

    const auto hpBw = (double) hpBandwidth;
    const auto lpBw = (double) lpBandwidth;
    const auto lpPeakFrequency = (double) (lpPeakFrequencyRatio * lpCutoff);
    const auto designHpPeak =
        hpResonance > resonanceOnThreshold && hpPeak->NeedsDesign (fs, hpFrequency, hpBw);
    const auto designLpPeak =
        lpResonance > resonanceOnThreshold && lpPeak->NeedsDesign (fs, lpPeakFrequency, lpBw);

    if (designHpPeak || designLpPeak)
    {
        const auto angle = StereoDouble (ResonancePeakFilter::DesignAngle (fs, hpFrequency),
                                         ResonancePeakFilter::DesignAngle (fs, lpPeakFrequency));
        StereoDouble sn, cs;
        vectormath::SinCos (angle, sn, cs);
        const auto sh = vectormath::SinhOfModerate (
            StereoDouble (ResonancePeakFilter::SinhArgument (hpBw, angle.Left(), sn.Left()),
                          ResonancePeakFilter::SinhArgument (lpBw, angle.Right(), sn.Right())));
        if (designHpPeak)
            hpPeak->SetDesign (fs, hpFrequency, hpBw, sn.Left(), cs.Left(), sh.Left());
        if (designLpPeak)
            lpPeak->SetDesign (fs, lpPeakFrequency, lpBw, sn.Right(), cs.Right(), sh.Right());
    }
}
