/*
 * Test base and static helpers that bring a MainAudioProcessor to a fixed 48 kHz rate, look up its
 * parameters by identifier and push a generated signal through processBlock in blocks. prepare
 * must run before run; the fixture's constructor does this for its own processor, and the static
 * forms let tests that build their own processors do the same. run writes each block in place into
 * one output buffer and advances the scripted play head after every block, so the transport
 * follows the frames already processed.
 */
#pragma once

#include "ScriptedPlayHead.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrin::test
{
// A processor prepared at 48 kHz, with helpers to set parameters by identifier and to run
// a signal through it in blocks while a scripted transport moves on.
class ProcessorFixture : public ::testing::Test
{
public:
    static constexpr double rate = 48000.0;

    // The processor member's default initialiser runs before this body, so the processor already
    // exists when it is prepared.
    ProcessorFixture() { prepare (*processor); }

    static void prepare (MainAudioProcessor& p, int blockSize = 512)
    {
        // Both calls are needed: setRateAndBufferSizeDetails stores the rate and block size the
        // processor reports, and prepareToPlay sets up its processing for them.
        p.setRateAndBufferSizeDetails (rate, blockSize);
        p.prepareToPlay (rate, blockSize);
    }

    static juce::RangedAudioParameter& parameter (MainAudioProcessor& p, const juce::String& id)
    {
        // This is a linear search in list order that skips parameters which are not ranged, and it
        // returns the first match.
        for (auto* candidate : p.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (candidate))
                if (ranged->getParameterID() == id)
                    return *ranged;

        // An unknown identifier throws, so a test with a mistyped identifier ends with an
        // exception instead of setting nothing and going on.
        throw std::runtime_error ("no parameter " + id.toStdString());
    }

    static void set (MainAudioProcessor& p, const juce::String& id, float normalised)
    {
        // The value is normalised to 0..1, and it goes through setValueNotifyingHost so listeners
        // hear of it as they would of a host change.
        parameter (p, id).setValueNotifyingHost (normalised);
    }

    void set (const juce::String& id, float normalised) { set (*processor, id, normalised); }

    // Runs numSamples of signal (one value per frame, both channels) in blocks of blockSize.
    static juce::AudioBuffer<float> run (MainAudioProcessor& p, host::ScriptedPlayHead* playHead,
                                         int numSamples, int blockSize,
                                         const std::function<float (int)>& signal)
    {
        juce::AudioBuffer<float> out (2, numSamples);
        juce::MidiBuffer midi;
        p.setPlayHead (playHead);

        for (int start = 0; start < numSamples; start += blockSize)
        {
            // The last block may be short: 1000 samples in blocks of 256 give three full blocks
            // and a final one of 232.
            const auto count = std::min (blockSize, numSamples - start);
            // This buffer refers to out's channel memory from start onward, so processBlock writes
            // its result straight into out.
            juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start, count);

            for (int i = 0; i < count; ++i)
            {
                // The signal gets the absolute frame index, so its phase carries on across block
                // boundaries.
                const auto value = signal (start + i);
                block.setSample (0, i, value);
                block.setSample (1, i, value);
            }

            p.processBlock (block, midi);

            // The play head is advanced after processing, so each block sees the position of its
            // own first frame.
            if (playHead != nullptr)
                playHead->Advance (count, rate);
        }

        return out;
    }

    std::unique_ptr<MainAudioProcessor> processor = std::make_unique<MainAudioProcessor>();
};
} // namespace kestrin::test
