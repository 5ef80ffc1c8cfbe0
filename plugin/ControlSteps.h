#pragma once

#include "plugin/FloorOf.h"
#include "plugin/PluginProcessor.h"

// The small steps of the control-rate update that both its frame-by-frame form and its
// whole-run forms (ControlRun.cpp, LfoRun.cpp) take on every frame, inline in each. The four
// modulation sums stay one vector from the Stepsweep through the LFOs to the glides' targets.

forcedinline void MainAudioProcessor::stepWobble (size_t i)
{
    wobblePhase[i] += wobbleRate[i];
    if (wobblePhase[i] >= 1.0f)
        wobblePhase[i] = 0.0f;
}

forcedinline MainAudioProcessor::ModulationSums MainAudioProcessor::stepSums (double ppq)
{
    bool stepsChanged = false;
    const auto& steps = stepsweep.Evaluate (ppq, settings.stepOffsetQuarterNotes, settings.hpStepOffsets,
                                            settings.lpStepOffsets, stepsChanged);
    if (stepsChanged)
        for (size_t k = 0; k < (size_t) numSteps; ++k)
            stepGates[k].store (steps.gates[k], std::memory_order_relaxed);

    return sumsOf (steps);
}

forcedinline MainAudioProcessor::ModulationSums
MainAudioProcessor::sumsOf (const StepModulator::Result& steps)
{
    return { _mm_setr_ps (steps.highpassSum, steps.lowpassSum, 0.0f, 0.0f), steps.active };
}

forcedinline void MainAudioProcessor::addToSums (size_t i, float output, ModulationSums& sums) const
{
    // An amount that is not routed is zero here and adds nothing.
    const auto& amounts = settings.lfos[i].routedAmounts;
    sums.active = sums.active || settings.lfos[i].routed;
    sums.amounts =
        _mm_add_ps (sums.amounts, _mm_mul_ps (_mm_loadu_ps (amounts.data()), _mm_set1_ps (output)));
}

forcedinline __m128 MainAudioProcessor::normalisedControls() const
{
    return _mm_setr_ps (hpFreq->GetNormalizedValue(), lpFreq->GetNormalizedValue(),
                        hpReso->GetNormalizedValue(), lpReso->GetNormalizedValue());
}

forcedinline __m128 MainAudioProcessor::modulatedTargets (const ModulationSums& sums, __m128 controls)
{
    // The frequencies move by their depth per unit of modulation; the resonances by the unit
    // itself, which a factor of one leaves exact.
    const auto depth =
        _mm_setr_ps (ModulatedControls::frequencyDepth, ModulatedControls::frequencyDepth, 1.0f, 1.0f);
    return _mm_add_ps (controls, _mm_mul_ps (depth, sums.amounts));
}

forcedinline void MainAudioProcessor::setPeriodicSpeed (LfoState& s, int shape, float hz,
                                                        float inverseSampleRate)
{
    s.shape = (shape >= lfo::Triangle && shape <= lfo::Brownian) ? shape : lfo::Sine;
    s.walkStep = 0.003f * hz;
    lfo::SetIncrements (hz, inverseSampleRate, s.increment, s.incrementB, s.incrementC);
    s.slewStep = 0.01f * inverseSampleRate;
}

forcedinline bool MainAudioProcessor::driftedFromHost (size_t lfo, int frame, float phase,
                                                       float& hostPhase) const
{
    // "Tempo" sync: the LFO takes the host's phase once it has drifted from it.
    hostPhase = runPositions.HostPhase ((int) lfo, frame);
    const auto difference = (double) (phase - hostPhase);
    // Both phases lie in 0 .. 1 but at absurd tempi, so the floor is nearly always -1 or 0.
    const auto whole = std::abs (difference) < 1.0 ? (difference < 0.0 ? -1.0 : 0.0) : FloorOf (difference);
    auto drift = (float) (difference - whole);
    if (drift >= 0.5f)
        drift = 1.0f - drift;

    return drift >= settings.lfos[lfo].syncTolerance;
}

// Records an update in the run's batch from the four controls: both cutoffs' logarithms,
// c ln 1000 + ln 20, from the first two lanes, and both resonances, 10 c^6, from the last two.
forcedinline void MainAudioProcessor::recordDesign (double fs, int frame, __m128 controls)
{
    // A run holds at most one update per frame, so it never outgrows the batch.
    auto& b = designs;
    const auto u = (size_t) b.count++;
    const auto scale = _mm_setr_ps (freqLogScale, freqLogScale, 1.0f, 1.0f);
    const auto offset = _mm_setr_ps (freqLogOffset, freqLogOffset, 0.0f, 0.0f);
    const auto logs = _mm_cvtps_pd (_mm_add_ps (_mm_mul_ps (controls, scale), offset));
    const auto c2 = _mm_mul_ps (controls, controls);
    const auto resonances = _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (_mm_set1_ps (10.0f), c2), c2), c2);

    b.frame[u] = frame;
    b.sampleRate[u] = fs;
    _mm_storel_pd (b.hpLogCutoff + u, logs);
    _mm_storeh_pd (b.lpLogCutoff + u, logs);
    b.hpResonance[u] = _mm_cvtss_f32 (_mm_movehl_ps (resonances, resonances));
    b.lpResonance[u] = _mm_cvtss_f32 (_mm_shuffle_ps (resonances, resonances, 3));
    const auto on =
        _mm_movemask_ps (_mm_cmpgt_ps (resonances, _mm_set1_ps (ResonancePeakFilter::minimumAmount)));
    b.peaks = b.peaks || (on & 0b1100) != 0;
}
