// The audio thread must never allocate: count every operator new while our own
// processBlock runs with everything routed.
#include "ProcessorFixture.h"

#include "editor/PluginEditor.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> counting{ false };
std::atomic<int> allocations{ 0 };

void* countedAllocation (std::size_t size)
{
    if (counting.load())
        allocations.fetch_add (1);

    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return countedAllocation (size);
}

void* operator new[] (std::size_t size)
{
    return countedAllocation (size);
}

void operator delete (void* memory) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory) noexcept
{
    std::free (memory);
}

void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}

void operator delete[] (void* memory, std::size_t) noexcept
{
    std::free (memory);
}

using kestrin::host::ScriptedPlayHead;
using kestrin::test::ProcessorFixture;

namespace
{
// Fifty blocks in each filter mode, counting allocations only inside processBlock; `between`
// runs after each block, uncounted.
template <typename Between>
void processCountingAllocations (MainAudioProcessor& processor, Between&& between)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (const auto mode : { 0.0f, 1.0f / 9.0f })
    {
        ProcessorFixture::set (processor, "filtmode", mode);

        for (int block = 0; block < 50; ++block)
        {
            for (int i = 0; i < 512; ++i)
            {
                buffer.setSample (0, i, std::sin ((float) i * 0.1f));
                buffer.setSample (1, i, 0.3f);
            }

            counting = true;
            processor.processBlock (buffer, midi);
            counting = false;
            between (block);
        }
    }
}
} // namespace

TEST_F (ProcessorFixture, ProcessingAllocatesNothingWithEverythingRouted)
{
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost (0.8f);

    set ("filtmode", 0.0f);
    set ("lfo1_shape", 5.0f / 29.0f); // Brownian draws random numbers
    set ("lfo2_shape", 7.0f / 29.0f); // the fractal shape syncs to the host tempo

    auto head = ScriptedPlayHead::Playing (2.0, 140.0);
    processor->setPlayHead (&head);

    processCountingAllocations (*processor, [&] (int) { head.Advance (512, rate); });

    EXPECT_EQ (allocations.load(), 0);
    EXPECT_TRUE (processor->recalcPending.load()); // the update ran on every sample
}

// With the Response view open the audio thread also publishes the chain's designs and copies
// its output into the spectrum FIFO; neither may allocate.
TEST_F (ProcessorFixture, ProcessingAllocatesNothingWithTheResponseViewOpen)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    set ("lfo1T_hpf", 0.9f);
    set ("lfo1T_lpr", 0.8f);
    set ("hp_reso", 0.5f);
    processor->editorSettings.SetResponseOpen (true);
    auto editor = std::make_unique<MainAudioProcessorEditor> (*processor);
    ASSERT_TRUE (processor->spectrumTap.IsWanted());
    ASSERT_TRUE (processor->chainDisplay.IsWanted());

    allocations = 0;

    // The view reads on the message thread between blocks, as its timer would.
    processCountingAllocations (*processor,
                                [&] (int block)
                                {
                                    if (block % 4 == 0)
                                        editor->RefreshTick();
                                });

    EXPECT_EQ (allocations.load(), 0);
    EXPECT_GT (editor->responseView.GetSpectrum().GetLevelDb (760.0), -60.0f);
    editor.reset();
}
