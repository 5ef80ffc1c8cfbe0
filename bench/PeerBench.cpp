// Our VST3 beside packaged LV2 filters, all loaded through the same JUCE hosting code and fed
// the same noise at 48 kHz in 256-sample blocks. Prints ns per stereo frame for each, our
// ratios to them, and our real-time factor at common rates and block sizes.
#include "PluginHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double benchRate = 48000.0;
constexpr int benchBlock = 256;

struct Peer
{
    const char* label;
    const char* uri;
    const char* filtering; // what it does, for the table
};

// Mono LV2 filters: two instances make a stereo pair. Packaged filters whose cleanup
// crashes when JUCE's LV2 hosting replaces a never-activated instance in prepareToPlay
// (swh's Butterworth and Chebyshev filters, fomp's ladders) cannot be measured this way.
const Peer peers[] = {
    { "swh state variable filter", "http://plugin.org.uk/swh-plugins/svf", "12 dB/oct, resonant" },
};

std::unique_ptr<juce::AudioPluginInstance> loadLv2 (const char* uri, double rate, int block)
{
    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::LV2PluginFormat());
    juce::OwnedArray<juce::PluginDescription> found;
    manager.getFormat (0)->findAllTypesForFile (found, uri);

    juce::String error;
    return found.isEmpty() ? nullptr : manager.createPluginInstance (*found.getFirst(), rate, block, error);
}

std::unique_ptr<juce::AudioPluginInstance> loadOurs (double rate, int block)
{
    juce::String error;
    auto plugin = kestrin::host::LoadPlugin (juce::File (KESTRIN_VST3_BUNDLE), rate, block, error);
    if (plugin == nullptr)
        std::fprintf (stderr, "cannot load the plug-in: %s\n", error.toRawUTF8());
    return plugin;
}

// Both filters at 48 dB/oct with their resonance peaks: the static chain.
void configureStatic (juce::AudioPluginInstance& plugin)
{
    auto& p = plugin.getParameters();
    const std::pair<int, float> settings[] = { { 0, 0.3f }, { 1, 0.6f }, { 2, 4.0f / 9.0f },
                                               { 3, 0.7f }, { 4, 0.6f }, { 5, 4.0f / 9.0f } };
    for (const auto& [index, value] : settings)
        p[index]->setValueNotifyingHost (value);
}

// Both LFOs to every target and each other, four steps set: an update on every sample.
void configureModulated (juce::AudioPluginInstance& plugin)
{
    configureStatic (plugin);
    auto& p = plugin.getParameters();
    for (const auto index : { 14, 15, 16, 17, 18, 25, 26, 27, 28, 29 })
        p[index]->setValueNotifyingHost (0.6f);
    for (const auto index : { 35, 38, 41, 48 })
        p[index]->setValueNotifyingHost (0.7f);
    p[11]->setValueNotifyingHost (0.0f);        // LFO 1: sine
    p[24]->setValueNotifyingHost (3.0f / 9.0f); // LFO 2: tempo-locked
}

// Median over a few runs of the time to process `seconds` of noise, in ns per stereo frame.
double nsPerStereoFrame (std::vector<juce::AudioPluginInstance*> instances, double rate, int block,
                         double seconds)
{
    const auto channels = instances.size() == 1 ? 2 : 1;
    for (auto* instance : instances)
        instance->prepareToPlay (rate, block);

    kestrin::host::ScriptedPlayHead head = kestrin::host::ScriptedPlayHead::Playing (0.0, 120.0);
    for (auto* instance : instances)
        instance->setPlayHead (&head);

    std::vector<juce::AudioBuffer<float>> buffers (instances.size(),
                                                   juce::AudioBuffer<float> (channels, block));
    juce::AudioBuffer<float> noise (channels, block);
    std::mt19937 random (42);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < block; ++i)
            noise.setSample (c, i, uniform (random));

    juce::MidiBuffer midi;
    const auto blocks = std::max (1, (int) (seconds * rate / block));
    std::vector<double> runs;

    for (int run = 0; run < 5; ++run)
    {
        std::chrono::nanoseconds busy{ 0 };

        for (int b = 0; b < blocks; ++b)
        {
            for (auto& buffer : buffers)
                buffer.makeCopyOf (noise, true);

            const auto start = Clock::now();
            for (size_t i = 0; i < instances.size(); ++i)
                instances[i]->processBlock (buffers[i], midi);
            busy += Clock::now() - start;

            head.Advance (block, rate);
        }

        runs.push_back ((double) busy.count() / ((double) blocks * block));
    }

    std::sort (runs.begin(), runs.end());
    for (auto* instance : instances)
        instance->releaseResources();
    return runs[runs.size() / 2];
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    auto ours = loadOurs (benchRate, benchBlock);
    if (ours == nullptr)
        return 1;

    configureStatic (*ours);
    const auto ourStatic = nsPerStereoFrame ({ ours.get() }, benchRate, benchBlock, 4.0);
    configureModulated (*ours);
    const auto ourModulated = nsPerStereoFrame ({ ours.get() }, benchRate, benchBlock, 4.0);

    std::printf ("Noise at 48 kHz in 256-sample blocks, ns per stereo frame (median of 5 runs)\n\n");
    std::printf ("| plug-in | filtering | ns/frame | ours / it |\n|---|---|---|---|\n");
    std::printf ("| Kestrin Tavrelo Filter, static | 48 dB/oct HP + LP, two resonance peaks | %.1f | |\n",
                 ourStatic);
    std::printf ("| Kestrin Tavrelo Filter, modulated | the same, redesigned every sample | %.1f | |\n",
                 ourModulated);

    for (const auto& peer : peers)
    {

        auto left = loadLv2 (peer.uri, benchRate, benchBlock);
        auto right = loadLv2 (peer.uri, benchRate, benchBlock);

        if (left == nullptr || right == nullptr)
        {
            std::printf ("| %s | %s | not installed | |\n", peer.label, peer.filtering);
            continue;
        }

        const auto theirs = nsPerStereoFrame ({ left.get(), right.get() }, benchRate, benchBlock, 4.0);
        const auto isLadder = std::string (peer.uri).find ("mvclpf") != std::string::npos;
        const auto mine = isLadder ? ourModulated : ourStatic;
        std::printf ("| %s | %s | %.1f | %.2f (%s) |\n", peer.label, peer.filtering, theirs, mine / theirs,
                     isLadder ? "modulated" : "static");
    }

    std::printf ("\nReal-time factor of the modulated chain (audio time / processing time)\n\n");
    std::printf ("| rate | block 32 | block 512 |\n|---|---|---|\n");
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        std::printf ("| %.1f kHz |", rate / 1000.0);
        for (const auto block : { 32, 512 })
        {
            const auto ns = nsPerStereoFrame ({ ours.get() }, rate, block, 2.0);
            std::printf (" %.0f |", 1.0e9 / rate / ns);
        }
        std::printf ("\n");
    }

    return 0;
}
