#include "AudioProcessorKestrin.h"

#include <cmath>

namespace juce
{
AudioProcessorKestrin::~AudioProcessorKestrin() = default;

void AudioProcessorKestrin::ProcessPerBuffer (AudioBuffer<float>&, int) {}

void AudioProcessorKestrin::prepareToPlay (double, int maximumExpectedSamplesPerBlock)
{
    blockSize = maximumExpectedSamplesPerBlock;
    maxBlockSize = (size_t) std::max (0, maximumExpectedSamplesPerBlock);
    RequestRecalculation();
}

double AudioProcessorKestrin::GetValidatedSampleRate() const noexcept
{
    const auto rate = getSampleRate();
    return isPlausibleSampleRate (rate) ? rate : lastValidSampleRate.load (std::memory_order_relaxed);
}

void AudioProcessorKestrin::rebuildOversampler (int numChannels)
{
    const auto factor = oversamplingFactor.load (std::memory_order_relaxed);
    activeOversamplingFactor = (float) factor;
    oversampler.reset();

    size_t stages = 0;
    for (auto f = factor; f > 1; f >>= 1)
        ++stages;

    oversampler = std::make_unique<dsp::Oversampling<float>> (
        (size_t) numChannels, stages, dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, false);
    oversampler->reset();
    oversampler->initProcessing (maxBlockSize);
    setLatencySamples ((int) oversampler->getLatencyInSamples());
}

void AudioProcessorKestrin::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    ScopedNoDenormals noDenormals;

    const auto factor = oversamplingFactor.load (std::memory_order_relaxed);
    if ((int) activeOversamplingFactor != factor)
        rebuildOversampler (buffer.getNumChannels());

    const auto numSamples = buffer.getNumSamples();
    const auto oversampledCount = std::min ((int) ((float) numSamples * (float) factor), maxOversampledBlock);

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        if (channel < buffer.getNumChannels())
            buffer.clear (channel, 0, numSamples);

    if (buffer.getNumChannels() == 0)
        return;

    const auto stereo = getTotalNumOutputChannels() > 1 && buffer.getNumChannels() > 1;
    ProcessPerBuffer (buffer, oversampledCount);

    // At the host rate a block is processed in full, however long; only the oversampled
    // path has a capacity limit.
    if (factor <= 1 || oversampler == nullptr)
    {
        processFrames (buffer.getWritePointer (0), stereo ? buffer.getWritePointer (1) : nullptr, numSamples,
                       stereo);
        return;
    }

    if (numSamples == 0 || (size_t) numSamples > maxBlockSize)
        return;

    dsp::AudioBlock<float> hostBlock (buffer);
    auto upsampled = oversampler->processSamplesUp (hostBlock);
    const auto upCount = (int) upsampled.getNumSamples();

    if (upCount > 0)
        processFrames (upsampled.getChannelPointer (0), stereo ? upsampled.getChannelPointer (1) : nullptr,
                       upCount, stereo);

    oversampler->processSamplesDown (hostBlock);
}

void AudioProcessorKestrin::processFrames (float* left, float* right, int numSamples, bool stereo)
{
    for (int first = 0; first < numSamples; first += framesPerRun)
    {
        const auto count = std::min (framesPerRun, numSamples - first);
        runControlPass (first, count);
        PrepareRun();
        ProcessAudioRun (left, right, first, count, stereo);
    }
}

void AudioProcessorKestrin::runControlPass (int firstFrame, int numFrames)
{
    // Control moves are looked for once a run: a move lands at most a run later than it would
    // frame by frame, and frames that ask for nothing cost nothing.
    WatchControls();

    auto pending = recalcPending.load (std::memory_order_relaxed);
    if (pending && PreCalculateRun (firstFrame, numFrames))
    {
        // As frame by frame: the last update asked for the next, which set the count since
        // the last request to zero, and the periodic update's counter starts again.
        frameInBlock = firstFrame + numFrames - 1;
        controlCounter = 1;
        return;
    }

    auto sinceRecalc = samplesSinceRecalc.load (std::memory_order_relaxed);
    const auto end = firstFrame + numFrames;

    for (int i = firstFrame; i < end; ++i)
    {
        if (! pending)
        {
            // Nothing asked: on to the frame of the periodic update, or past the run.
            const auto quiet = std::min (end - i, controlCounterMask - controlCounter);
            controlCounter += quiet;
            sinceRecalc += quiet;
            i += quiet;
            if (i == end)
                break;
        }

        frameInBlock = i;
        controlCounter = (controlCounter + 1) & controlCounterMask;
        ++sinceRecalc;

        if (pending || controlCounter == 0)
        {
            controlCounter = 1;
            recalcPending.store (false, std::memory_order_relaxed);
            PreCalculate();
        }

        // Requests may come from the update itself or another thread; a request resets the
        // count of frames since the last one.
        pending = recalcPending.load (std::memory_order_relaxed);
        if (pending)
            sinceRecalc = samplesSinceRecalc.load (std::memory_order_relaxed);
    }

    samplesSinceRecalc.store (sinceRecalc, std::memory_order_relaxed);
}

} // namespace juce
