#pragma once

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "tools/host/ScriptedPlayHead.h"

// Runs audio through a processor whose editor is open, at 48 kHz and 120 BPM, with the
// editor's timer ticking between blocks as it would beside a host's audio thread. The README's
// pictures and the snapshot tests that compare against them both come from here.
namespace kestrin::playback
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double tempoBpm = 120.0;

// Silence, or white noise at a quarter of full scale from a fixed seed.
inline void Play (MainAudioProcessor& processor, MainAudioProcessorEditor& editor, double seconds, bool noise)
{
    constexpr double timerSeconds = 1.0 / 30.0;
    constexpr float noiseLevel = 0.25f;
    juce::Random random (1);
    double sinceTick = 0.0;

    auto playHead = kestrin::host::ScriptedPlayHead::Playing (0.0, tempoBpm);
    processor.setPlayHead (&playHead);
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (auto remaining = (int64_t) (seconds * sampleRate); remaining > 0; remaining -= blockSize)
    {
        buffer.clear();
        for (int i = 0; noise && i < blockSize; ++i)
            buffer.setSample (0, i, noiseLevel * (2.0f * random.nextFloat() - 1.0f));
        if (noise)
            buffer.copyFrom (1, 0, buffer, 0, 0, blockSize);

        processor.processBlock (buffer, midi);
        playHead.Advance (blockSize, sampleRate);

        sinceTick += blockSize / sampleRate;
        if (sinceTick >= timerSeconds)
        {
            sinceTick -= timerSeconds;
            editor.RefreshTick();
        }
    }

    processor.setPlayHead (nullptr);
}
} // namespace kestrin::playback
