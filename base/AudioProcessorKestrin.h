#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

namespace juce
{
// The processor base: turns each host block into one call per stereo sample frame, runs the
// subclass's control-rate update only when something asked for it, can wrap the per-sample
// loop in an oversampler, and keeps the saved state.
class AudioProcessorKestrin : public AudioProcessor
{
public:
    struct StereoSample
    {
        float left;
        float right;
    };

    using AudioProcessor::AudioProcessor;
    ~AudioProcessorKestrin() override;

    // A block is processed in runs of up to framesPerRun frames, each in two passes. The control
    // pass calls WatchControls once, then PreCalculate before every frame that asked for an
    // update; PrepareRun then sees all of the run's updates at once, so their costly maths can
    // be done in vectors across frames; the audio pass (ProcessAudioRun) runs every frame.
    // PreCalculate and ProcessPerSample can read their frame from currentFrameInBlock().
    static constexpr int framesPerRun = 32;

    virtual void PreCalculate() = 0;
    // Called instead when the run's first frame asks for an update: a subclass that knows
    // every frame of the run will ask for one may make them all here, as PreCalculate would
    // one after the other, the last asking for the next. It returns false to have them made
    // frame by frame.
    virtual bool PreCalculateRun (int /*firstFrame*/, int /*numFrames*/) { return false; }
    virtual void WatchControls() {}
    virtual void PrepareRun() {}
    virtual StereoSample ProcessPerSample (StereoSample in) = 0;
    // The audio pass of a run: ProcessPerSample on every frame. A subclass may take the run in
    // one call through AudioFrames, so that its work per frame inlines into one loop.
    virtual void ProcessAudioRun (float* left, float* right, int firstFrame, int numFrames, bool stereo)
    {
        AudioFrames (left, right, firstFrame, numFrames, stereo,
                     [this] (StereoSample in) { return ProcessPerSample (in); });
    }
    virtual void ProcessPerBuffer (AudioBuffer<float>& buffer, int numSamples);

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (AudioBuffer<float>& buffer, MidiBuffer& midi) override;
    using AudioProcessor::processBlock;

    void getStateInformation (MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Asks for a control-rate update before the next sample frame; safe from any thread.
    void RequestRecalculation() noexcept
    {
        recalcPending.store (true, std::memory_order_relaxed);
        samplesSinceRecalc.store (0, std::memory_order_relaxed);
    }

    // The last half of the host executable's path components, e.g. "studio/bin/studio" for
    // "/opt/hosts/studio/bin/studio": enough to recognise the host without the user's folders.
    static String DescribeHostApplication (const String& hostPath);

    // The host's sample rate if plausible, else the last plausible one.
    double GetValidatedSampleRate() const noexcept;

    static constexpr int controlCounterMask = 0x3FFFF;
    static constexpr int maxOversampledBlock = 524288;
    static constexpr float leftInputFloor = -30.0f;
    static constexpr float inputFloor = -20.0f;
    static constexpr float inputCeiling = 20.0f;

    // Shared with the editor's timer: relaxed atomics, a stale read only delays a display.
    std::atomic<double> lastValidSampleRate{ 96000.0 };
    std::atomic<bool> recalcPending{ true };
    std::atomic<int64_t> samplesSinceRecalc{ 0 };
    std::atomic<int> oversamplingFactor{ 1 };

    int controlCounter = 0;
    float activeOversamplingFactor = 1.0f;
    size_t maxBlockSize = 32768;
    std::unique_ptr<dsp::Oversampling<float>> oversampler;
    int blockSize = 8192;

    // Every non-empty attribute of the last loaded state, plus the descriptive fields of the
    // last save; touched only by the message thread.
    std::map<String, String> stateAttributes;

protected:
    // Index of the frame being processed within the current block (at the processing rate).
    int currentFrameInBlock() const noexcept { return frameInBlock; }

    // Runs process on each frame of a run, in place, with the inputs limited on the way in.
    template <typename Process>
    void AudioFrames (float* left, float* right, int firstFrame, int numFrames, bool stereo,
                      Process&& process)
    {
        for (int i = firstFrame; i < firstFrame + numFrames; ++i)
        {
            // A NaN would stay in every filter state for good; it enters as silence instead.
            const auto rawLeft = std::isnan (left[i]) ? 0.0f : left[i];
            StereoSample frame{ jlimit (leftInputFloor, inputCeiling, rawLeft), 0.0f };

            if (stereo)
                frame.right = jlimit (inputFloor, inputCeiling, std::isnan (right[i]) ? 0.0f : right[i]);
            else
                frame.right = frame.left;

            frameInBlock = i;
            frame = process (frame);

            left[i] = frame.left;
            if (stereo)
                right[i] = frame.right;
        }
    }

    static bool isPlausibleSampleRate (double rate) noexcept { return rate > 999.0 && rate < 10000000001.0; }

private:
    void rebuildOversampler (int numChannels);
    void processFrames (float* left, float* right, int numSamples, bool stereo);
    void runControlPass (int firstFrame, int numFrames);

    int frameInBlock = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorKestrin)
};
} // namespace juce
