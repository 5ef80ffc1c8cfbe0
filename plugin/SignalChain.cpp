// The per-sample chain: notices moves of the four filter controls, hands the filters the
// design of an update made for this frame, and runs the frame through the current filter
// mode's filters.
#include "plugin/PluginProcessor.h"

void MainAudioProcessor::WatchControls()
{
    if (hpFreq->HasValueChanged() || lpFreq->HasValueChanged() || hpReso->HasValueChanged() ||
        lpReso->HasValueChanged())
        RequestRecalculation();
}

MainAudioProcessor::StereoSample MainAudioProcessor::ProcessPerSample (StereoSample in)
{
    constexpr auto resonanceOnThreshold = ResonancePeakFilter::minimumAmount;

    // The run's updates are applied in frame order; once all are, the batch is empty again.
    if (nextDesign < designs.count && designs.frame[(size_t) nextDesign] == currentFrameInBlock())
    {
        applyDesign (nextDesign++);
        if (nextDesign == designs.count)
            nextDesign = designs.count = 0;
    }

    // Both channels share every coefficient, so the frame runs through the chain as one vector.
    auto x = StereoDouble ((double) in.left, (double) in.right);

    switch (settings.filterMode)
    {
    case 0:
        x = hpButterworth->Process (x);
        if (hpResonance > resonanceOnThreshold && hpOrder > 0)
            x = hpPeak->Process (x, (double) hpResonance);
        if (lpResonance > resonanceOnThreshold && lpOrder > 0)
            x = lpPeak->Process (x, (double) lpResonance);
        x = lpButterworth->Process (x);
        break;

    case 1:
        x = lpLadder->Process (hpLadder->Process (x));
        break;

    default:
        return in;
    }

    return { (float) x.Left(), (float) x.Right() };
}
