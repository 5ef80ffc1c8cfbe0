/*
 * Estimates, from current parameter values alone, how far the step sweep and the LFOs can push
 * each filter control down and up, and turns that into a low and high normalised value around its
 * knob. Frequencies add step offsets and LFO amounts; resonances take only LFOs.
 */
#include "editor/ModulationRange.h"

#include "plugin/PluginProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Reach
{
    bool routed = false;
    float down = 0.0f, up = 0.0f;
};

// Any subset of the steps can be open at once, so the sum reaches from all negative offsets
// to all positive ones.
Reach stepReach (const std::array<MainAudioProcessor::Parameter*, MainAudioProcessor::numSteps>& steps)
{
    Reach reach;
    for (auto* step : steps)
    {
        const auto setting = step->GetNormalizedValue();
        if (! StepModulator::IsRouted (setting))
            continue;

        reach.routed = true;
        const auto offset = StepModulator::StepOffset (setting);
        (offset < 0.0f ? reach.down : reach.up) += std::abs (offset);
    }

    // Clamped before the LFOs are added, so the LFO share is not held to sumLimit.
    reach.down = std::min (reach.down, StepModulator::sumLimit);
    reach.up = std::min (reach.up, StepModulator::sumLimit);
    return reach;
}

void addLfos (Reach& reach,
              const std::array<MainAudioProcessor::Parameter*, MainAudioProcessor::numLfos>& targets)
{
    for (auto* target : targets)
    {
        // A target at 0.5 adds nothing; 0.75 and 0.25 both give 0.5, which is added to both sides
        // because the LFO swings both ways.
        const auto amount = std::abs (2.0f * target->GetNormalizedValue() - 1.0f);
        if (amount > lfo::targetDeadZone)
        {
            reach.routed = true;
            reach.down += amount;
            reach.up += amount;
        }
    }
}

ControlRange rangeAround (const MainAudioProcessor::Parameter& knob, const Reach& reach, float depth)
{
    const auto centre = knob.GetNormalizedValue();
    // For example, with the knob at 0.6, a reach of 0.5 down and 0.2 up, and depth 1, the range is
    // 0.1 to 0.8; each end is clamped to 0..1.
    return { reach.routed, std::clamp (centre - depth * reach.down, 0.0f, 1.0f),
             std::clamp (centre + depth * reach.up, 0.0f, 1.0f) };
}
} // namespace

ControlRanges FindModulationRanges (const MainAudioProcessor& p)
{
    auto hpFreq = stepReach (p.seqToHpFreq);
    auto lpFreq = stepReach (p.seqToLpFreq);
    Reach hpReso, lpReso;
    addLfos (hpFreq, p.lfoToHpFreq);
    addLfos (lpFreq, p.lfoToLpFreq);
    addLfos (hpReso, p.lfoToHpReso);
    addLfos (lpReso, p.lfoToLpReso);

    ControlRanges ranges;
    ranges[ModulatedControls::hpFreq] = rangeAround (*p.hpFreq, hpFreq, ModulatedControls::frequencyDepth);
    ranges[ModulatedControls::lpFreq] = rangeAround (*p.lpFreq, lpFreq, ModulatedControls::frequencyDepth);
    ranges[ModulatedControls::hpReso] = rangeAround (*p.hpReso, hpReso, 1.0f);
    ranges[ModulatedControls::lpReso] = rangeAround (*p.lpReso, lpReso, 1.0f);
    return ranges;
}
