// The per-sample chain: notices moves of the four filter controls and runs the frame
// through the current filter mode's filters, with the coefficients of the last update.
#include "plugin/PluginProcessor.h"

MainAudioProcessor::StereoSample MainAudioProcessor::ProcessPerSample (StereoSample in)
{
    constexpr float resonanceOnThreshold = 1.0e-7f;

    if (hpFreq->HasValueChanged() || lpFreq->HasValueChanged() || hpReso->HasValueChanged() ||
        lpReso->HasValueChanged())
        RequestRecalculation();

    auto left = (double) in.left;
    auto right = (double) in.right;

    switch (settings.filterMode)
    {
    case 0:
        hpButterworth->Process (left, right);
        if (hpResonance > resonanceOnThreshold && hpOrder > 0)
            hpPeak->Process (left, right, (double) hpResonance);
        if (lpResonance > resonanceOnThreshold && lpOrder > 0)
            lpPeak->Process (left, right, (double) lpResonance);
        lpButterworth->Process (left, right);
        break;

    case 1:
        hpLadder->Process (left, right);
        lpLadder->Process (left, right);
        break;

    default:
        return in;
    }

    return { (float) left, (float) right };
}
