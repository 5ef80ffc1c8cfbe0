// Everything the editor and the host's message thread touch while audio runs. Built with
// ThreadSanitizer, this proves the hand-over between the threads is free of data races.
#include "ProcessorFixture.h"

#include "editor/PluginEditor.h"

#include <atomic>
#include <thread>

using kestrin::host::ScriptedPlayHead;
using kestrin::test::ProcessorFixture;

namespace
{
// Processes with modulation routed on its own thread until stopped.
class AudioThread
{
public:
    explicit AudioThread (MainAudioProcessor& p)
        : processor (p)
    {
        head = ScriptedPlayHead::Playing (0.0, 128.0);
        processor.setPlayHead (&head);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    std::atomic<int> blocks{ 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (running)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                buffer.setSample (0, i, std::sin ((float) i * 0.03f));
                buffer.setSample (1, i, std::cos ((float) i * 0.05f));
            }

            processor.processBlock (buffer, midi);
            head.Advance (buffer.getNumSamples(), 48000.0);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        nonFinite = true;

            ++blocks;
        }
    }

    MainAudioProcessor& processor;
    ScriptedPlayHead head;
    std::atomic<bool> running{ true };
    std::thread thread;

public:
    std::atomic<bool> nonFinite{ false };
};

void routeModulation (MainAudioProcessor& p)
{
    const std::pair<const char*, float> routes[] = {
        { "lfo1T_hpf", 0.8f },          { "lfo2T_lpf", 0.2f }, { "lfo1T_lpr", 0.7f },
        { "lfo2_shape", 5.0f / 29.0f }, { "seq2_hpf", 0.9f },  { "seq5_lpf", 0.1f },
        { "lfo1_sync", 3.0f / 9.0f },
    };

    for (const auto& [id, value] : routes)
        ProcessorFixture::set (p, id, value);
}
} // namespace

TEST (HandOver, EditorReadsAndHostWritesWhileAudioRuns)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MainAudioProcessor processor;
    ProcessorFixture::prepare (processor, 256);
    routeModulation (processor);

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    AudioThread audio (processor);
    auto editor = std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor());
    auto& editorRefresh = dynamic_cast<MainAudioProcessorEditor&> (*editor);

    float sink = 0.0f;
    for (int tick = 0; audio.blocks < 400 && tick < 20000; ++tick)
    {
        // What the editor's 30 Hz timer does, much faster.
        editorRefresh.RefreshTick();
        for (int lfo = 0; lfo < 2; ++lfo)
            sink += processor.GetLfoDisplayOutput (lfo);
        for (auto& gate : processor.stepGates)
            sink += gate.load() ? 1.0f : 0.0f;
        sink += (float) processor.samplesSinceRecalc.load() + (processor.recalcPending.load() ? 1.0f : 0.0f);

        // What knobs, Link and the host do from the message thread.
        ProcessorFixture::set (processor, "hp_freq", (float) (tick % 100) / 100.0f);
        processor.RequestRecalculation();
        processor.linkOffset = 0.25f;
        processor.ResetLfo (tick % 2);

        if (tick % 50 == 0)
        {
            processor.setStateInformation (savedState.getData(), (int) savedState.getSize());
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
        }

        std::this_thread::yield();
    }

    EXPECT_GE (audio.blocks.load(), 1);
    EXPECT_FALSE (audio.nonFinite.load());
    EXPECT_TRUE (std::isfinite (sink));
    editor.reset();
}

// The Response view open: the audio thread publishes designs and fills the spectrum FIFO while
// the message thread reads both, paints, zooms the window and opens and closes the view.
TEST (ResponseViewHandOver, SpectrumCurveAndZoomWhileAudioRuns)
{
    juce::ScopedJuceInitialiser_GUI juce;
    MainAudioProcessor processor;
    ProcessorFixture::prepare (processor, 256);
    routeModulation (processor);
    processor.editorSettings.SetResponseOpen (true);

    AudioThread audio (processor);
    auto editor = std::make_unique<MainAudioProcessorEditor> (processor);
    ASSERT_TRUE (editor->responseView.isVisible());

    const int zooms[] = { 100, 150, 200, 125, 175 };
    bool sawSpectrum = false;

    for (int tick = 0; audio.blocks < 400 && tick < 20000; ++tick)
    {
        editor->RefreshTick();
        for (const auto hz : { 100.0, 229.0, 1000.0, 5000.0 })
            sawSpectrum = sawSpectrum || editor->responseView.GetSpectrum().GetLevelDb (hz) > -90.0f;

        if (tick % 40 == 0)
            editor->SetZoomPercent (zooms[(tick / 40) % 5]);

        if (tick % 60 == 0)
            editor->responseView.createComponentSnapshot (editor->responseView.getLocalBounds());

        // Closing and opening the view flips the audio thread's flags while it runs.
        if (tick % 90 == 45)
        {
            editor->setLfoVisibility (true);
            editor->ResizeMainWindow();
        }
        else if (tick % 90 == 0)
        {
            editor->setResponseVisibility (true);
            editor->ResizeMainWindow();
        }

        std::this_thread::yield();
    }

    EXPECT_GE (audio.blocks.load(), 1);
    EXPECT_FALSE (audio.nonFinite.load());
    EXPECT_TRUE (sawSpectrum);
    editor.reset();
}
