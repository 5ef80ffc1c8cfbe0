#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// The output samples a spectrum display analyses, handed from the audio thread through a
// preallocated single-producer, single-consumer FIFO. The audio thread writes only while a
// display asks for it, and drops what does not fit rather than wait.
class SpectrumTap
{
public:
    static constexpr int capacity = 16384;

    void SetWanted (bool shouldCollect) { wanted.store (shouldCollect, std::memory_order_relaxed); }
    bool IsWanted() const { return wanted.load (std::memory_order_relaxed); }

    // Audio thread: the mid signal of the block; right may be null for a mono bus.
    void Push (const float* left, const float* right, int numSamples)
    {
        if (! IsWanted() || left == nullptr || numSamples <= 0)
            return;

        int start1, size1, start2, size2;
        fifo.prepareToWrite (numSamples, start1, size1, start2, size2);
        copyMid (left, right, 0, start1, size1);
        copyMid (left, right, size1, start2, size2);
        fifo.finishedWrite (size1 + size2);
    }

    // Reader thread: moves up to maxSamples of the oldest samples out; returns how many.
    int Pull (float* destination, int maxSamples)
    {
        int start1, size1, start2, size2;
        fifo.prepareToRead (maxSamples, start1, size1, start2, size2);
        std::copy_n (samples.data() + start1, size1, destination);
        std::copy_n (samples.data() + start2, size2, destination + size1);
        fifo.finishedRead (size1 + size2);
        return size1 + size2;
    }

    int GetNumReady() const { return fifo.getNumReady(); }

private:
    void copyMid (const float* left, const float* right, int from, int start, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto l = left[from + i];
            samples[(size_t) (start + i)] = right != nullptr ? 0.5f * (l + right[from + i]) : l;
        }
    }

    std::atomic<bool> wanted{ false };
    juce::AbstractFifo fifo{ capacity };
    std::array<float, capacity> samples{};
};
