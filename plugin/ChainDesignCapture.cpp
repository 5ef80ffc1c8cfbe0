#include "plugin/PluginProcessor.h"

// Copies what the last control-rate update left in the filters, read back from the filter
// objects themselves so a display shows the very coefficients the chain runs with.

namespace
{
constexpr auto resonanceOnThreshold = ResonancePeakFilter::minimumAmount;

chain::ButterworthDesign describe (const ButterworthFilter& filter, bool highpass)
{
    chain::ButterworthDesign d;
    d.highpass = highpass;
    d.sectionCount = filter.GetSectionCount();
    d.warpedCutoff = filter.GetWarpedCutoff();
    for (int i = 0; i < d.sectionCount && i < chain::maxSections; ++i)
        d.damping[(size_t) i] = filter.GetDamping (i);
    d.firstOrderOn = filter.IsFirstOrderOn();
    const auto firstOrder = filter.GetFirstOrderCoefficients();
    d.c0 = firstOrder[0];
    d.c1 = firstOrder[1];
    return d;
}

// The chain runs a peak only while its resonance is on and its filter is not bypassed.
chain::PeakDesign describe (const ResonancePeakFilter& peak, float resonance, int order)
{
    chain::PeakDesign d;
    d.active = resonance > resonanceOnThreshold && order > 0 && peak.IsDesigned();
    d.amount = (double) resonance;
    const auto c = peak.GetCoefficients();
    d.b0 = c.b0;
    d.b1 = c.b1;
    d.b2 = c.b2;
    d.a0 = c.a0;
    d.a1 = c.a1;
    d.a2 = c.a2;
    return d;
}

chain::LadderDesign describe (const GrungeLadderFilter& ladder, bool highpass)
{
    return { highpass, ladder.GetStageCount(), ladder.GetPole() };
}
} // namespace

chain::Design MainAudioProcessor::CaptureChainDesign() const
{
    chain::Design d;
    d.sampleRate = lastValidSampleRate.load (std::memory_order_relaxed) *
                   (double) oversamplingFactor.load (std::memory_order_relaxed);
    d.character = settings.filterMode == 0   ? chain::Character::butterworth
                  : settings.filterMode == 1 ? chain::Character::grungeLadder
                                             : chain::Character::none;
    d.hpButterworth = describe (*hpButterworth, true);
    d.lpButterworth = describe (*lpButterworth, false);
    d.hpPeak = describe (*hpPeak, hpResonance, hpOrder);
    d.lpPeak = describe (*lpPeak, lpResonance, lpOrder);
    d.hpLadder = describe (*hpLadder, true);
    d.lpLadder = describe (*lpLadder, false);
    d.hpCutoffHz = (double) hpCutoff;
    d.lpCutoffHz = (double) lpCutoff;
    return d;
}
