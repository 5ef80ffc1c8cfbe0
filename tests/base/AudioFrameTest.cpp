/*
 * Drives the shared audio frame through a probe subclass and through the real plug-in. The probe
 * records every sample the frame hands to ProcessPerSample. It stamps each PreCalculate call with
 * its absolute frame number and halves the audio, so a case can compare what the hooks received
 * with what reached the buffer. The cases pin input limiting, mono and extra-channel handling,
 * when the control-rate update runs, empty and very long blocks, and the oversampling path.
 */
#include "base/AudioProcessorKestrin.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records what the frame hands to the two hooks and passes audio through.
class ProbeProcessor : public juce::AudioProcessorKestrin
{
public:
    // The factor goes straight into the base's oversamplingFactor; with 4 the frame calls
    // ProcessPerSample four times per host sample.
    explicit ProbeProcessor (juce::AudioChannelSet input = juce::AudioChannelSet::stereo(),
                             juce::AudioChannelSet output = juce::AudioChannelSet::stereo(), int factor = 1)
        : AudioProcessorKestrin (BusesProperties().withInput ("Input", input).withOutput ("Output", output))
    {
        oversamplingFactor = factor;
    }

    // ProcessPerBuffer runs once per block before any sample, so blockStart holds the frames
    // processed before this block; PreCalculate adds the in-block offset to that to get an
    // absolute frame number.
    void ProcessPerBuffer (juce::AudioBuffer<float>&, int) override { blockStart = framesSeen; }
    void PreCalculate() override { preCalculateFrames.push_back (blockStart + currentFrameInBlock()); }

    // Halving makes the output differ from the input, so a case can tell a written result from
    // audio left in place.
    StereoSample ProcessPerSample (StereoSample in) override
    {
        ++framesSeen;
        inputs.push_back (in);
        return { in.left * 0.5f, in.right * 0.5f };
    }

    const juce::String getName() const override { return "probe"; }
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    int64_t framesSeen = 0, blockStart = 0;
    std::vector<int64_t> preCalculateFrames;
    std::vector<StereoSample> inputs;
};

// processBlock needs a MIDI buffer even though the probe ignores MIDI.
void process (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}
} // namespace

TEST (AudioFrame, LimitsInputAndTakesNaNAsSilence)
{
    ProbeProcessor probe;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each input pair is matched by position with the pair ProcessPerSample must receive in the
    // table below, so ±25 arrives as ±20 and NaN as silence.
    const std::vector<std::pair<float, float>> in = {
        { -25, -25 }, { 25, 25 }, { nan, nan }, { inf, -inf }, { -inf, 0.5f }
    };
    const std::vector<std::pair<float, float>> seen = {
        { -25, -20 }, { 20, 20 }, { 0, 0 }, { 20, -20 }, { -30, 0.5f }
    };

    juce::AudioBuffer<float> buffer (2, (int) in.size());
    for (int i = 0; i < (int) in.size(); ++i)
    {
        buffer.setSample (0, i, in[(size_t) i].first);
        buffer.setSample (1, i, in[(size_t) i].second);
    }

    process (probe, buffer);
    ASSERT_EQ (probe.inputs.size(), in.size());

    for (size_t i = 0; i < in.size(); ++i)
    {
        EXPECT_EQ (probe.inputs[i].left, seen[i].first) << i;
        EXPECT_EQ (probe.inputs[i].right, seen[i].second) << i;
        // The output is half of the limited value, not of the raw sample, so limiting happens
        // before the hook.
        EXPECT_EQ (buffer.getSample (0, (int) i), seen[i].first * 0.5f);
    }
}

TEST (AudioFrame, MonoFeedsLeftToBothSidesAndWritesOnlyLeft)
{
    ProbeProcessor probe (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono());
    juce::AudioBuffer<float> buffer (1, 4);
    for (int i = 0; i < 4; ++i)
        buffer.setSample (0, i, 0.25f * (float) i);

    process (probe, buffer);

    for (int i = 0; i < 4; ++i)
    {
        // With a mono bus the hook sees the left sample on both sides, and only channel 0 exists
        // to receive half of it.
        EXPECT_EQ (probe.inputs[(size_t) i].left, 0.25f * (float) i);
        EXPECT_EQ (probe.inputs[(size_t) i].right, 0.25f * (float) i);
        EXPECT_EQ (buffer.getSample (0, i), 0.125f * (float) i);
    }
}

TEST (AudioFrame, ClearsOutputsBeyondTheInputs)
{
    // Channel 1 is an output with no input behind it, so the frame clears it before reading. The
    // hook then sees 0 on the right, not the 7 left there, and unlike the mono-to-mono case the
    // left sample is not copied across.
    ProbeProcessor probe (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo());
    juce::AudioBuffer<float> buffer (2, 3);
    for (int i = 0; i < 3; ++i)
    {
        buffer.setSample (0, i, 1.0f);
        buffer.setSample (1, i, 7.0f); // garbage the host left in the extra output
    }

    process (probe, buffer);

    for (const auto& frame : probe.inputs)
    {
        EXPECT_EQ (frame.left, 1.0f);
        EXPECT_EQ (frame.right, 0.0f);
    }
}

TEST (AudioFrame, SchedulesTheControlRateUpdate)
{
    // Without a pending request, PreCalculate runs once every period frames.
    constexpr int64_t period = 262143;
    ProbeProcessor probe;
    juce::AudioBuffer<float> buffer (2, 4096);
    buffer.clear();

    process (probe, buffer); // construction leaves a request pending
    // The pending request is served at the very first frame, and the counter then holds the whole
    // 4096-frame block since that update.
    ASSERT_EQ (probe.preCalculateFrames, std::vector<int64_t>{ 0 });
    EXPECT_FALSE (probe.recalcPending.load());
    EXPECT_EQ (probe.samplesSinceRecalc.load(), 4096);

    // prepareToPlay raises a new request and zeroes the counter, so the next block's first frame,
    // 4096, gets the update.
    probe.prepareToPlay (48000, 4096);
    EXPECT_TRUE (probe.recalcPending.load());
    EXPECT_EQ (probe.samplesSinceRecalc.load(), 0);
    process (probe, buffer);
    EXPECT_EQ (probe.preCalculateFrames.back(), 4096);

    // A one-byte chunk is not a valid state, yet loading it still raises a request, here served at
    // frame 8192.
    probe.setStateInformation ("x", 1);
    process (probe, buffer);
    EXPECT_EQ (probe.preCalculateFrames.back(), 8192);

    // Nothing asks any more: the next update comes 262143 frames after the last one.
    probe.preCalculateFrames.clear();
    // 140 blocks of 4096 cover frames 12288 to 585727. Updates fall at 8192 + 262143 = 270335 and
    // at 532478, while the third, 794621, lies past the end, so there are exactly two.
    for (int block = 0; block < 140; ++block)
        process (probe, buffer);

    ASSERT_EQ (probe.preCalculateFrames.size(), 2u);
    EXPECT_EQ (probe.preCalculateFrames[0], 8192 + period);
    EXPECT_EQ (probe.preCalculateFrames[1], 8192 + 2 * period);
}

TEST (AudioFrame, ZeroLengthAndHugeBlocks)
{
    ProbeProcessor probe;
    // An empty block must make no per-sample calls.
    juce::AudioBuffer<float> empty (2, 0);
    process (probe, empty);
    EXPECT_EQ (probe.framesSeen, 0);

    // Longer than the oversampler's capacity: at the host rate it is processed in full.
    juce::AudioBuffer<float> huge (2, 600000);
    huge.clear();
    process (probe, huge);
    EXPECT_EQ (probe.framesSeen, 600000);
}

TEST (AudioFrame, OversamplingSubclassRunsAtTheHigherRate)
{
    ProbeProcessor probe (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), 4);
    // Rate and block size are set before prepareToPlay, in the order a host uses.
    probe.setRateAndBufferSizeDetails (48000, 512);
    probe.prepareToPlay (48000, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 512; ++i)
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, std::sin ((float) i * 0.05f));

    process (probe, buffer);
    // 512 host frames at four times the rate are 2048 calls to the hook.
    EXPECT_EQ (probe.framesSeen, 4 * 512);
    EXPECT_GT (probe.getLatencySamples(), 0);

    // The halving hook survives the round trip through the up- and down-sampling filters.
    const auto latency = probe.getLatencySamples();
    // Index 400 leaves room for the filters' delay. The expected value is the input shifted back
    // by the reported latency and halved, within 0.02 to allow for the filters' deviation.
    const auto index = 400;
    EXPECT_NEAR (buffer.getSample (0, index), 0.5f * std::sin ((float) (index - latency) * 0.05f), 0.02f);
}

TEST (AudioFrame, PluginTakesBlocksLargerThanPrepared)
{
    MainAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000, 512);
    processor.prepareToPlay (48000, 512);

    // Both sizes are far above the 512 given to prepareToPlay. A magnitude near 1 over the last
    // 4096 samples shows the tone still passes at full level at the end of each block.
    for (const auto size : { 16384, 600000 })
    {
        juce::AudioBuffer<float> buffer (2, size);
        for (int i = 0; i < size; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, std::sin ((float) i * 0.13f));

        process (processor, buffer);

        // Settled defaults pass the tone; every sample of the long block was processed.
        EXPECT_NEAR (buffer.getMagnitude (0, size - 4096, 4096), 1.0f, 0.02f) << size;
        EXPECT_NEAR (buffer.getMagnitude (1, size - 4096, 4096), 1.0f, 0.02f) << size;
    }
}

TEST (AudioFrame, PluginReportsNoLatencyAndNoTail)
{
    MainAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000, 512);
    processor.prepareToPlay (48000, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    process (processor, buffer);

    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    // With no oversampler the plug-in runs at the host rate, which agrees with the zero latency
    // above.
    EXPECT_EQ (processor.oversampler, nullptr);
}
