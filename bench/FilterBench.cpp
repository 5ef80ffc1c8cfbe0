// Cost per stereo frame of the plug-in's chains, against hand-written floors. Run it in
// Release; the ratios at the end are the figures to compare, not the absolute times.
#include "ChainSettings.h"
#include "HandWrittenChain.h"
#include "HandWrittenVectorChain.h"
#include "ScriptedPlayHead.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Seed 5 makes every run and every benchmark filter the same samples, in -0.5..0.5 on both
// channels.
juce::AudioBuffer<float> noiseBlock()
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, noise (random));
    return buffer;
}

// Sets each parameter whose ID matches. An ID that no parameter has sets nothing and reports
// nothing.
void setParameter (MainAudioProcessor& p, const char* id, float value)
{
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged->getParameterID() == id)
            ranged->setValueNotifyingHost (value);
}

// The table's length is deduced from the array type, so the ChainSettings tables are passed as
// they stand.
template <size_t count>
void apply (MainAudioProcessor& p, const kestrin::bench::ChainSetting (&settings)[count])
{
    for (const auto& [id, value] : settings)
        setParameter (p, id, value);
}

void runProcessor (benchmark::State& state, bool modulated)
{
    // A fresh processor per benchmark. The modulation table only adds to the static chain, so it
    // is applied after it.
    MainAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    apply (processor, kestrin::bench::staticChain);
    if (modulated)
        apply (processor, kestrin::bench::modulation);

    // A playing transport at 120 BPM gives the tempo-locked LFO 2 a tempo, and Advance keeps its
    // position moving from block to block.
    auto head = kestrin::host::ScriptedPlayHead::Playing (0.0, 120.0);
    processor.setPlayHead (&head);

    const auto input = noiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    // Let the glides settle so the static chain really is static.
    for (int i = 0; i < 400; ++i)
    {
        // Each block starts again from the same noise, instead of filtering the previous output
        // again, which would keep changing the signal being measured.
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        head.Advance (blockSize, rate);
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        head.Advance (blockSize, rate);
        // Keeps the compiler from dropping the processing, since nothing else reads the buffer.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // One item is one stereo frame, so the reported items per second are frames per second.
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void StaticChain (benchmark::State& state)
{
    runProcessor (state, false);
}

template <typename Chain>
void runHandWritten (benchmark::State& state)
{
    // The floors use the static chain's 0.3 and 0.7 on the scale 20 Hz × 1000^value, about 159 Hz
    // and 2518 Hz, and a resonance of 10 × 0.6^6 ≈ 0.467.
    Chain chain (rate, 20.0 * std::pow (1000.0, 0.3), 20.0 * std::pow (1000.0, 0.7),
                 10.0 * std::pow (0.6, 6));
    const auto input = noiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        chain.Process (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void ScalarFloor (benchmark::State& state)
{
    runHandWritten<HandWrittenChain> (state);
}

void SimdFloor (benchmark::State& state)
{
    runHandWritten<HandWrittenVectorChain> (state);
}

void ModulatedChain (benchmark::State& state)
{
    runProcessor (state, true);
}

// MinTime adds "/min_time:1.000" to each run's name, and Finalize looks the runs up by those exact
// names.
BENCHMARK (StaticChain)->MinTime (1.0);
BENCHMARK (SimdFloor)->MinTime (1.0);
BENCHMARK (ScalarFloor)->MinTime (1.0);
BENCHMARK (ModulatedChain)->MinTime (1.0);

// Prints the usual table, then ns per stereo frame and the ratios between the runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // The adjusted real time is per iteration, in the library's default nanoseconds. One iteration
    // is one block, so dividing by blockSize gives nanoseconds per stereo frame.
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            nsPerFrame[run.benchmark_name()] = run.GetAdjustedRealTime() / (double) blockSize;
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A name that no run reported reads as 0 through operator[], so a changed min time or a
        // filtered-out benchmark yields zeros and meaningless ratios.
        const auto staticChain = nsPerFrame["StaticChain/min_time:1.000"];
        const auto simdFloor = nsPerFrame["SimdFloor/min_time:1.000"];
        const auto scalarFloor = nsPerFrame["ScalarFloor/min_time:1.000"];
        const auto modulated = nsPerFrame["ModulatedChain/min_time:1.000"];

        std::printf (
            "\nns per stereo frame: static %.2f, SIMD floor %.2f, scalar floor %.2f, modulated %.2f\n",
            staticChain, simdFloor, scalarFloor, modulated);
        // For example, 6.00 ns static against 2.00 ns SIMD floor prints 3.00: the plug-in costs
        // three times the floor.
        std::printf ("static / SIMD floor = %.2f\n", staticChain / simdFloor);
        std::printf ("modulated / static = %.2f\n", modulated / staticChain);
        std::printf ("static / scalar floor = %.2f\n", staticChain / scalarFloor);
    }

private:
    std::map<std::string, double> nsPerFrame;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    // The custom reporter replaces the default console one, while ReportRuns still prints the
    // usual table.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
