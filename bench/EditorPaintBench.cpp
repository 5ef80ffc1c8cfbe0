// What the open Response view costs the message thread: the editor at 200 % with the view and
// its spectrum, driven by noise, painted off-screen frame by frame as its 30 Hz timer asks.
// Reports the processor time of one frame and the share of one core that 30 frames a second
// take, for the view alone (its refresh: new design, curve, FFT; and the repaint of what the
// refresh marks, as a window repaints it) and for the editor's whole timer tick with the whole
// window repainted, far more than a tick dirties.
//
//   editor_paint_bench [frames] [view]    ("view" measures the view's repaint only)

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "tools/host/ScriptedPlayHead.h"

#include <ctime>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int framesPerSecond = 30;
constexpr int zoomPercent = 200;

double threadSeconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

// One frame's worth of audio through the processor, not counted: the audio thread pays it.
void playFrame (MainAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    juce::MidiBuffer midi;
    for (auto remaining = (int) (sampleRate / framesPerSecond); remaining > 0; remaining -= blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (0, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));
        buffer.copyFrom (1, 0, buffer, 0, 0, blockSize);
        processor.processBlock (buffer, midi);
    }
}

struct Cost
{
    double secondsPerFrame;
    double shareOfCore() const { return 100.0 * secondsPerFrame * framesPerSecond; }
};

Cost measure (MainAudioProcessor& processor, MainAudioProcessorEditor& editor, int frames, bool wholeWindow)
{
    const auto scale = (float) zoomPercent / 100.0f;
    auto& view = editor.responseView;
    const auto area =
        wholeWindow ? editor.getLocalBounds() : editor.getLocalArea (&view, view.getLocalBounds());
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (1);
    double spent = 0.0;

    for (int frame = 0; frame < frames; ++frame)
    {
        playFrame (processor, buffer, random);

        // The view's own share of a timer tick is its refresh; the whole window also counts the
        // rest of the editor's tick.
        const auto start = threadSeconds();
        if (wholeWindow)
            editor.RefreshTick();
        else
            view.Refresh (FindModulationRanges (processor));
        juce::Graphics g (image);
        if (wholeWindow)
        {
            editor.paintEntireComponent (g, true);
        }
        else
        {
            // What the window repaints of the view after a tick.
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (view.GetLastRefreshRegion());
            view.paintEntireComponent (g, true);
        }
        spent += threadSeconds() - start;
    }

    return { spent / frames };
}
} // namespace

int main (int argc, char* argv[])
{
    const int frames = argc > 1 ? std::max (1, juce::String (argv[1]).getIntValue()) : 300;
    const juce::ScopedJuceInitialiser_GUI gui;

    MainAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    auto head = kestrin::host::ScriptedPlayHead::Playing (0.0, 120.0);
    processor.setPlayHead (&head);

    // A modulation band on each cutoff and resonance on both filters.
    processor.lfoToHpFreq[0]->setValueNotifyingHost (0.7f);
    processor.lfoToLpFreq[0]->setValueNotifyingHost (0.3f);
    processor.hpReso->setValueNotifyingHost (0.6f);
    processor.lpReso->setValueNotifyingHost (0.7f);
    processor.editorSettings.SetResponseOpen (true);
    processor.editorSettings.SetZoomPercent (zoomPercent);

    MainAudioProcessorEditor editor (processor);
    measure (processor, editor, 10, false); // warms caches and fills the spectrum

    const auto view = measure (processor, editor, frames, false);
    const auto viewOnly = argc > 2 && juce::String (argv[2]) == "view";
    const auto window = viewOnly ? Cost{ 0.0 } : measure (processor, editor, frames, true);

    std::cout << "Response view at " << zoomPercent << " % with spectrum, " << framesPerSecond
              << " frames a second (" << frames << " frames, " << editor.getWidth() << " x "
              << editor.getHeight() << " window):\n";
    std::cout << "  view, refresh and repaint:   " << juce::String (view.secondsPerFrame * 1000.0, 3)
              << " ms a frame, " << juce::String (view.shareOfCore(), 2) << " % of a core\n";
    std::cout << "  editor tick and whole window: " << juce::String (window.secondsPerFrame * 1000.0, 3)
              << " ms a frame, " << juce::String (window.shareOfCore(), 2) << " % of a core\n";
    processor.setPlayHead (nullptr);
    return 0;
}
