// The per-sample chain: notices moves of the four filter controls, hands the filters the
// design of an update made for this frame, and runs the frame through the current filter
// mode's filters.
#include "plugin/PluginProcessor.h"

namespace
{
constexpr auto resonanceOnThreshold = ResonancePeakFilter::minimumAmount;
constexpr float hpLadderDrive = 15.0f;
constexpr float lpLadderDrive = 80.0f;

float fourthPower (float x)
{
    const auto x2 = x * x;
    return x2 * x2;
}
} // namespace

void MainAudioProcessor::WatchControls()
{
    if (hpFreq->HasValueChanged() || lpFreq->HasValueChanged() || hpReso->HasValueChanged() ||
        lpReso->HasValueChanged())
        RequestRecalculation();
}

// Inline in the per-sample chain: while anything is modulated, it runs on every frame. What
// the whole batch shares is handed over with its first design.
forcedinline void MainAudioProcessor::applyDesign (int index)
{
    const auto u = (size_t) index;
    const auto& b = designs;
    const auto fs = b.sampleRate[u];
    if (index == 0)
    {
        hpOrder = b.hpOrder;
        lpOrder = b.lpOrder;
        if (b.butterworth)
        {
            hpButterworth->SetShape (true, hpOrder);
            lpButterworth->SetShape (false, lpOrder);
        }
    }
    hpCutoff = (float) b.hpCutoff[u];
    lpCutoff = (float) b.lpCutoff[u];
    hpResonance = b.hpResonance[u];
    lpResonance = b.lpResonance[u];

    if (! b.butterworth)
    {
        hpLadder->Configure (true, hpOrder, (double) hpCutoff, fs,
                             (double) (hpLadderDrive * fourthPower (hpResonance)));
        lpLadder->Configure (false, lpOrder, (double) lpCutoff, fs,
                             (double) (lpLadderDrive * fourthPower (lpResonance)));
        return;
    }

    const auto gains = [u] (const DesignBatch::Butterworth& d) {
        return ButterworthFilter::SectionGains{ &d.gains[0][0][2 * u], DesignBatch::Butterworth::pairStride };
    };
    hpButterworth->SetDesign (b.hpCutoff[u], fs, b.hp.warped[u], gains (b.hp), b.hp.c0[u], b.hp.c1[u]);
    lpButterworth->SetDesign (b.lpCutoff[u], fs, b.lp.warped[u], gains (b.lp), b.lp.c0[u], b.lp.c1[u]);

    if (hpResonance > resonanceOnThreshold)
        hpPeak->SetDesign (b.hpPeak.At (index));
    if (lpResonance > resonanceOnThreshold)
        lpPeak->SetDesign (b.lpPeak.At (index));
}

// Inline in the run's loop: the chain runs on every frame.
forcedinline MainAudioProcessor::StereoSample MainAudioProcessor::processFrame (StereoSample in)
{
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

MainAudioProcessor::StereoSample MainAudioProcessor::ProcessPerSample (StereoSample in)
{
    return processFrame (in);
}

void MainAudioProcessor::ProcessAudioRun (float* left, float* right, int firstFrame, int numFrames,
                                          bool stereo)
{
    AudioFrames (left, right, firstFrame, numFrames, stereo,
                 [this] (StereoSample in) { return processFrame (in); });
}
