/*
 * Picks the side area a newly opened editor shows by checking the processor's modulation amount
 * parameters against their defaults; the LFO routings are checked first, so any LFO amount in use
 * wins over the Stepsweep ones.
 */
#include "editor/SideArea.h"

#include "plugin/PluginProcessor.h"

#include <cmath>

bool IsAwayFromDefault (const juce::AudioParameterFloatKestrin& parameter)
{
    return std::abs (parameter.get() - parameter.GetDefaultVal()) > inUseThreshold;
}

namespace
{
template <typename Parameters>
bool anyInUse (const Parameters& parameters)
{
    // Null entries are skipped, not counted as in use.
    for (const auto* parameter : parameters)
        if (parameter != nullptr && IsAwayFromDefault (*parameter))
            return true;

    return false;
}
} // namespace

SideArea DetectSideArea (const MainAudioProcessor& p)
{
    for (const auto* targets :
         { &p.lfoToHpFreq, &p.lfoToLpFreq, &p.lfoToHpReso, &p.lfoToLpReso, &p.lfoToLfo })
        if (anyInUse (*targets))
            return SideArea::lfos;

    if (anyInUse (p.seqToHpFreq) || anyInUse (p.seqToLpFreq))
        return SideArea::stepsweep;

    return SideArea::none;
}
