// Our VST3 beside packaged LV2 filters, fed the same noise at 48 kHz in 256-sample blocks.
// Our VST3 and one peer run through the same JUCE hosting code; JUCE's LV2 hosting can't run
// the other peers (see Lv2DirectPlugin.h), so they run through lilv with every port connected,
// and the peer measured both ways shows what the hosting itself costs. Prints ns per stereo
// frame for each, our ratios to them, and our real-time factor at common rates and blocks.
#include "ChainSettings.h"
#include "HostedParameter.h"
#include "Lv2DirectPlugin.h"
#include "PluginHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using kestrin::bench::Lv2DirectPlugin;

constexpr double benchRate = 48000.0;
constexpr int benchBlock = 256;
constexpr double benchSeconds = 20.0;

constexpr auto svfUri = "http://plugin.org.uk/swh-plugins/svf";
constexpr float svfLowpass = 1.0f; // filt_type: 0 off, 1 low pass, ...

// Mono LV2 filters run through lilv: one chain per channel makes a stereo pair. Controls left
// out keep their defaults; note fomp's ladders default to no poles at all.
struct LilvPeer
{
    const char* label;
    std::vector<const char*> chain; // URIs, in series
    std::map<std::string, float> controls;
    const char* filtering; // what it does, for the table
    bool modulated;        // its cutoff moves, swept by CV
    std::vector<kestrin::bench::ChainSetting> equalWork; // ours set to the same filtering
};

const LilvPeer lilvPeers[] = {
    { "swh state variable filter (lilv)",
      { svfUri },
      { { "filt_type", svfLowpass } },
      "12 dB/oct LP, resonant",
      false,
      { std::begin (kestrin::bench::resonantLowpass), std::end (kestrin::bench::resonantLowpass) } },
    { "swh Butterworth HP + LP (lilv)",
      { "http://plugin.org.uk/swh-plugins/butthigh_iir", "http://plugin.org.uk/swh-plugins/buttlow_iir" },
      { { "cutoff", 1000.0f } }, // Hz, both filters
      "12 dB/oct HP + 12 dB/oct LP",
      false,
      { std::begin (kestrin::bench::butterworthPair), std::end (kestrin::bench::butterworthPair) } },
    { "fomp Moog ladder, 4-pole (lilv)",
      { "http://drobilla.net/plugins/fomp/mvclpf4" },
      { { "freq", 1000.0f }, { "res", 0.5f }, { "exp_fm_gain", 1.0f }, { "poles", 4.0f } },
      "24 dB/oct LP ladder, cutoff swept by CV",
      true,
      { std::begin (kestrin::bench::sweptLadder), std::end (kestrin::bench::sweptLadder) } },
};

// Times `process` on the same noise, block after block, and returns the median over a few runs
// in ns per stereo frame. `between` runs after each block, outside the timing.
double nsPerStereoFrame (const std::function<void (juce::AudioBuffer<float>&)>& process,
                         const std::function<void()>& between, double rate, int block, double seconds)
{
    juce::AudioBuffer<float> noise (2, block), buffer (2, block);
    std::mt19937 random (42);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < block; ++i)
            noise.setSample (c, i, uniform (random));

    const auto blocks = std::max (1, (int) (seconds * rate / block));
    std::vector<double> runs;

    for (int run = 0; run < 5; ++run)
    {
        std::chrono::nanoseconds busy{ 0 };

        for (int b = 0; b < blocks; ++b)
        {
            buffer.makeCopyOf (noise, true);
            const auto start = Clock::now();
            process (buffer);
            busy += Clock::now() - start;
            between();
        }

        runs.push_back ((double) busy.count() / ((double) blocks * block));
    }

    std::sort (runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// JUCE-hosted instances: one stereo instance, or two mono ones making a pair.
double nsPerStereoFrame (const std::vector<juce::AudioPluginInstance*>& instances, double rate, int block,
                         double seconds)
{
    kestrin::host::ScriptedPlayHead head = kestrin::host::ScriptedPlayHead::Playing (0.0, 120.0);
    std::vector<juce::AudioBuffer<float>> mono (instances.size(), juce::AudioBuffer<float> (1, block));
    juce::MidiBuffer midi;

    for (auto* instance : instances)
    {
        instance->prepareToPlay (rate, block);
        instance->setPlayHead (&head);
    }

    const auto ns = nsPerStereoFrame (
        [&] (juce::AudioBuffer<float>& stereo)
        {
            if (instances.size() == 1)
            {
                instances[0]->processBlock (stereo, midi);
                return;
            }

            for (size_t i = 0; i < instances.size(); ++i)
            {
                mono[i].copyFrom (0, 0, stereo, (int) i, 0, block);
                instances[i]->processBlock (mono[i], midi);
                stereo.copyFrom ((int) i, 0, mono[i], 0, 0, block);
            }
        },
        [&] { head.Advance (block, rate); }, rate, block, seconds);

    for (auto* instance : instances)
        instance->releaseResources();
    return ns;
}

// A lilv-hosted peer, or a negative time when it isn't installed.
double nsPerStereoFrame (LilvWorld& world, const LilvPeer& peer)
{
    std::vector<std::unique_ptr<Lv2DirectPlugin>> channels[2];

    for (auto& chain : channels)
    {
        for (const auto* uri : peer.chain)
        {
            chain.push_back (
                std::make_unique<Lv2DirectPlugin> (world, uri, benchRate, benchBlock, peer.controls));
            if (! chain.back()->Loaded())
                return -1.0;
        }
    }

    // A 4 Hz sine on the CV inputs of a modulated peer: a sweep of an octave either way.
    constexpr auto twoPi = juce::MathConstants<double>::twoPi;
    constexpr auto step = twoPi * 4.0 / benchRate;
    double phase = 0.0;

    const auto fillCv = [&]
    {
        for (int i = 0; i < benchBlock; ++i)
        {
            const auto value = peer.modulated ? (float) std::sin (phase + step * i) : 0.0f;
            for (auto& chain : channels)
                for (auto& plugin : chain)
                    plugin->CvInput()[i] = value;
        }

        phase = std::fmod (phase + step * benchBlock, twoPi);
    };
    fillCv();

    return nsPerStereoFrame (
        [&] (juce::AudioBuffer<float>& stereo)
        {
            for (int c = 0; c < 2; ++c)
                for (auto& plugin : channels[c])
                    plugin->Process (stereo.getWritePointer (c), benchBlock);
        },
        fillCv, benchRate, benchBlock, benchSeconds);
}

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

template <typename Settings>
void applySettings (juce::AudioPluginInstance& plugin, const Settings& settings)
{
    for (const auto& [id, value] : settings)
        if (auto* parameter = kestrin::host::FindParameter (plugin, id))
            parameter->setValueNotifyingHost (value);
}

// A fresh instance of ours set to `settings` on top of the defaults, in ns per stereo frame.
template <typename Settings>
double oursWith (const Settings& settings)
{
    auto ours = loadOurs (benchRate, benchBlock);
    if (ours == nullptr)
        return -1.0;
    applySettings (*ours, settings);
    return nsPerStereoFrame ({ ours.get() }, benchRate, benchBlock, benchSeconds);
}

// The swh state variable filter through JUCE's LV2 hosting, set to low pass like its lilv run.
double svfThroughJuce()
{
    auto left = loadLv2 (svfUri, benchRate, benchBlock);
    auto right = loadLv2 (svfUri, benchRate, benchBlock);
    if (left == nullptr || right == nullptr)
        return -1.0;

    for (auto* instance : { left.get(), right.get() })
        for (auto* parameter : instance->getParameters())
            if (parameter->getName (100) == "Filter type")
                parameter->setValueNotifyingHost (svfLowpass / 5.0f);

    return nsPerStereoFrame ({ left.get(), right.get() }, benchRate, benchBlock, benchSeconds);
}

void printPeerRow (const char* label, const char* filtering, double theirs, double ours)
{
    if (theirs < 0.0)
        std::printf ("| %s | %s | not installed | | |\n", label, filtering);
    else
        std::printf ("| %s | %s | %.1f | %.1f | %.2f |\n", label, filtering, theirs, ours, ours / theirs);
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    using namespace kestrin::bench;

    const auto ourStatic = oursWith (staticChain);
    std::vector<ChainSetting> modulatedChain (std::begin (staticChain), std::end (staticChain));
    modulatedChain.insert (modulatedChain.end(), std::begin (modulation), std::end (modulation));
    const auto ourModulated = oursWith (modulatedChain);
    if (ourStatic < 0.0 || ourModulated < 0.0)
        return 1;

    std::printf ("Noise at 48 kHz in 256-sample blocks, ns per stereo frame (median of 5 runs).\n"
                 "Each peer row sets ours to the same filtering as the peer.\n\n");
    std::printf ("| plug-in | filtering | it, ns/frame | ours, ns/frame | ours / it |\n|---|---|---|---|---|\n");
    std::printf ("| Kestrin Tavrelo Filter, static | 48 dB/oct HP + LP, two resonance peaks | | %.1f | |\n",
                 ourStatic);
    std::printf ("| Kestrin Tavrelo Filter, modulated | the same, redesigned every sample | | %.1f | |\n",
                 ourModulated);
    printPeerRow ("swh state variable filter (JUCE)", "12 dB/oct LP, resonant", svfThroughJuce(),
                  oursWith (resonantLowpass));

    const Lv2World lv2;
    for (const auto& peer : lilvPeers)
        printPeerRow (peer.label, peer.filtering, nsPerStereoFrame (*lv2.world, peer), oursWith (peer.equalWork));

    // One core's worth of audio time over the time one instance takes for it.
    std::printf ("\nInstances that fit in one core at 48 kHz in 256-sample blocks: %.0f static, %.0f modulated\n",
                 1.0e9 / benchRate / ourStatic, 1.0e9 / benchRate / ourModulated);

    auto ours = loadOurs (benchRate, benchBlock);
    applySettings (*ours, modulatedChain);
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
