// The host's block size must not change the sound: positions inside a block advance with
// the frames already processed, so step edges and LFO phases land on the same samples.
#include "ProcessorFixture.h"

#include <random>

using kestrin::host::ScriptedPlayHead;
using kestrin::test::ProcessorFixture;

namespace
{
// A fresh processor per call with identical settings, LFO seeds, transport and input, run in
// blocks of blockSize; only the block size differs between calls, so any difference in the 24000
// output samples comes from how blocks are split.
juce::AudioBuffer<float> renderWithBlocks (int blockSize, float filterMode)
{
    MainAudioProcessor processor;
    ProcessorFixture::prepare (processor, blockSize);

    // Every LFO's random generator gets the same seed, so random shapes agree between renders.
    for (auto& state : processor.lfoStates)
        state->generator.seed (1234);

    const std::pair<const char*, float> settings[] = {
        { "hp_freq", 0.3f },
        { "lp_freq", 0.7f },
        { "hp_reso", 0.6f },
        { "lp_reso", 0.5f },
        { "hp_mode", 3.0f / 9.0f },
        { "lp_mode", 4.0f / 9.0f },
        { "filtmode", filterMode },
        { "lfo1_sync", 3.0f / 9.0f },
        { "lfo1_mode", 10.0f / 16.0f },
        { "lfo1_shape", 0.0f },
        { "lfo1T_lpf", 0.9f },
        { "lfo1T_hpr", 0.3f },
        { "lfo2_shape", 5.0f / 29.0f },
        { "lfo2T_hpf", 0.7f },
        { "lfo2T_lfo1", 0.8f },
        { "seq1_hpf", 0.8f },
        { "seq3_lpf", 0.2f },
        { "seq_offs", 0.5f + 0.5f / 2048.0f },
    };

    for (const auto& [id, value] : settings)
        ProcessorFixture::set (processor, id, value);

    auto head = ScriptedPlayHead::Playing (3.7, 127.0);
    // The input noise is regenerated from seed 99 on each call, identical every time.
    std::mt19937 random (99);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> input (24000);
    for (auto& sample : input)
        sample = noise (random);

    return ProcessorFixture::run (processor, &head, (int) input.size(), blockSize,
                                  [&] (int n) { return input[(size_t) n]; });
}
} // namespace

TEST (BlockSplit, OutputDoesNotDependOnTheHostBlockSize)
{
    for (const auto mode : { 0.0f, 1.0f / 9.0f })
    {
        const auto reference = renderWithBlocks (512, mode);

        // 7 divides neither 512 nor 24000, so block edges fall at shifting offsets and the last
        // block holds 4 samples; a block of 1 is the finest split.
        for (const auto blockSize : { 1, 7 })
        {
            const auto split = renderWithBlocks (blockSize, mode);
            float worst = 0.0f;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < reference.getNumSamples(); ++i)
                    worst = std::max (worst, std::abs (split.getSample (c, i) - reference.getSample (c, i)));

            // Worst absolute difference over both channels, allowed 1e-4 for float rounding.
            EXPECT_LT (worst, 1.0e-4f) << "blocks of " << blockSize << ", filter mode " << mode;
        }
    }
}
