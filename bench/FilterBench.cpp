// Cost per stereo frame of the plug-in's chains, against a hand-written floor. Run it in
// Release; the ratios at the end are the figures to compare, not the absolute times.
#include "HandWrittenChain.h"
#include "ScriptedPlayHead.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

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

void setParameter (MainAudioProcessor& p, const char* id, float value)
{
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged->getParameterID() == id)
            ranged->setValueNotifyingHost (value);
}

// Both filters at 48 dB/oct with their resonance peaks on.
void configureStaticChain (MainAudioProcessor& p)
{
    setParameter (p, "hp_mode", 4.0f / 9.0f);
    setParameter (p, "lp_mode", 4.0f / 9.0f);
    setParameter (p, "hp_freq", 0.3f);
    setParameter (p, "lp_freq", 0.7f);
    setParameter (p, "hp_reso", 0.6f);
    setParameter (p, "lp_reso", 0.6f);
}

// Both LFOs to every target and each other, several steps set: an update every sample.
void routeEverything (MainAudioProcessor& p)
{
    for (const auto* target : { "lfo1T_hpf", "lfo1T_lpf", "lfo1T_hpr", "lfo1T_lpr", "lfo1T_lfo2", "lfo2T_hpf",
                                "lfo2T_lpf", "lfo2T_hpr", "lfo2T_lpr", "lfo2T_lfo1" })
        setParameter (p, target, 0.6f);

    setParameter (p, "lfo1_shape", 0.0f); // sine
    setParameter (p, "lfo2_sync", 3.0f / 9.0f);
    for (const auto* step : { "seq1_hpf", "seq2_lpf", "seq4_hpf", "seq7_lpf" })
        setParameter (p, step, 0.7f);
}

void runProcessor (benchmark::State& state, bool modulated)
{
    MainAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    configureStaticChain (processor);
    if (modulated)
        routeEverything (processor);

    auto head = kestrin::host::ScriptedPlayHead::Playing (0.0, 120.0);
    processor.setPlayHead (&head);

    const auto input = noiseBlock();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    // Let the glides settle so the static chain really is static.
    for (int i = 0; i < 400; ++i)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        head.Advance (blockSize, rate);
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        head.Advance (blockSize, rate);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

void StaticChain (benchmark::State& state)
{
    runProcessor (state, false);
}

void HandWrittenFloor (benchmark::State& state)
{
    HandWrittenChain chain (rate, 20.0 * std::pow (1000.0, 0.3), 20.0 * std::pow (1000.0, 0.7),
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

void ModulatedChain (benchmark::State& state)
{
    runProcessor (state, true);
}

BENCHMARK (StaticChain)->MinTime (1.0);
BENCHMARK (HandWrittenFloor)->MinTime (1.0);
BENCHMARK (ModulatedChain)->MinTime (1.0);

// Prints the usual table, then ns per stereo frame and the ratios between the runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            nsPerFrame[run.benchmark_name()] = run.GetAdjustedRealTime() / (double) blockSize;
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto a = nsPerFrame["StaticChain/min_time:1.000"];
        const auto b = nsPerFrame["HandWrittenFloor/min_time:1.000"];
        const auto c = nsPerFrame["ModulatedChain/min_time:1.000"];

        std::printf ("\nns per stereo frame: static %.2f, hand-written floor %.2f, modulated %.2f\n", a, b,
                     c);
        std::printf ("static / floor     = %.2f\n", a / b);
        std::printf ("modulated / static = %.2f\n", c / a);
    }

private:
    std::map<std::string, double> nsPerFrame;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
