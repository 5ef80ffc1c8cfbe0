// What a DAW sees when it scans and instantiates the built VST3 bundle.
#include "HostEnvironment.h"
#include "HostedParameter.h"

#include <cmath>
#include <utility>

using namespace kestrin::test;

TEST (HostIdentity, ScanReadsTheIdentity)
{
    juce::String error;
    // On failure the result is null and error holds the reason, which the assertion prints.
    const auto description = kestrin::host::DescribePlugin (builtBundle(), error);
    ASSERT_NE (description, nullptr) << error;

    // These are the exact strings a host lists for the bundle: name, vendor, version and category.
    EXPECT_EQ (description->name, "Kestrin Tavrelo Filter");
    EXPECT_EQ (description->manufacturerName, "Kestrin");
    EXPECT_EQ (description->version, "1.0.0");
    EXPECT_EQ (description->category, "Fx|Filter");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST (HostIdentity, BusesLatencyTailAndPrograms)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    // One bus each way, both stereo by default, and no MIDI in either direction.
    EXPECT_EQ (plugin->getBusCount (true), 1);
    EXPECT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin->hasEditor());

    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // Mono in and mono out is accepted, while mono in with stereo out is refused.
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (mono));

    juce::AudioProcessor::BusesLayout mismatched;
    mismatched.inputBuses.add (juce::AudioChannelSet::mono());
    mismatched.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (mismatched));
}

TEST (HostIdentity, ParametersInTableOrderWithTheirDefaultTexts)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();

    // The 55 of the table, then the bypass that JUCE's VST3 client adds.
    ASSERT_EQ (parameters.size(), 56);
    // The bypass comes last at index 55, so indices 0 to 54 follow the table.
    EXPECT_TRUE (parameters[55]->getName (100).containsIgnoreCase ("bypass"));

    // Each entry is an index, a name and the default's display text. The texts are compared
    // exactly, leading and trailing spaces included.
    const std::tuple<int, const char*, const char*> expected[] = {
        { 0, "Highpass frequency", "20.0 Hz" },
        { 1, "Highpass resonance", "0 %" },
        { 2, "Highpass mode", "12 dB/oct" },
        { 3, "Lowpass frequency", "20 kHz" },
        { 5, "Lowpass mode", "12 dB/oct" },
        { 6, "Link frequencies", "Off" },
        { 7, "Inertia", "5 %" },
        { 8, "LFO 1 speed", "2.00 Hz" },
        { 9, "LFO 1 mode", "16 bars" },
        { 10, "LFO 1 phase", "  0 " },
        { 11, "LFO 1 shape", "Triangle" },
        { 13, "LFO 1 sync type", "Time" },
        { 18, "LFO 1 > LFO 2", "  0 " },
        { 19, "LFO 2 speed", "2.00 Hz" },
        { 29, "LFO 2 > LFO 1", "  0 " },
        { 30, "Filter mode", "Butterworth" },
        { 31, "Sequencer offset", "  0 " },
        { 32, "Offset unit", "Bars" },
        { 33, "HP random amount", "50 %" },
        { 35, "SEQ 1 > HP freq", "  0 " },
        { 37, "SEQ 2 > HP freq", "  0 " },
        { 54, "SEQ 10 > LP freq", "  0 " },
    };

    for (const auto& [index, name, text] : expected)
    {
        // getName (100) allows up to 100 characters, more than any name here, so whole names are
        // compared.
        EXPECT_EQ (parameters[index]->getName (100), name) << index;
        EXPECT_EQ (parameters[index]->getCurrentValueAsText(), text) << index;
    }

    // Every parameter of the families is in its place.
    for (int lfo = 0; lfo < 2; ++lfo)
        EXPECT_EQ (parameters[8 + 11 * lfo + 3]->getName (100), "LFO " + juce::String (lfo + 1) + " shape");

    // Step n, counted from 1, has its HP target at 33 + 2n and its LP target at 34 + 2n; step 10
    // therefore sits at 53 and 54, the last indices before the bypass.
    for (int step = 0; step < 10; ++step)
    {
        const auto number = juce::String (step + 1);
        EXPECT_EQ (parameters[35 + 2 * step]->getName (100), "SEQ " + number + " > HP freq");
        EXPECT_EQ (parameters[36 + 2 * step]->getName (100), "SEQ " + number + " > LP freq");
    }
}

TEST (HostIdentity, DefaultSettingsPassAToneAtUnity)
{
    constexpr double rate = 48000.0;
    auto plugin = loadBuiltPlugin (rate, 512);
    ASSERT_NE (plugin, nullptr);
    // Prepares at the same rate and block size that render then uses.
    plugin->prepareToPlay (rate, 512);

    // The lowpass opens from 20 Hz after construction; let it settle first.
    const auto output = render (
        *plugin, nullptr, 48000, 512, rate,
        [] (int n) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * n / rate); });

    float peak = 0.0f;
    // Only samples 24000 to 47999 are measured, after half a second of settling. A unit sine
    // passed at unity must peak within 0.01 of 1.
    for (int i = 24000; i < 48000; ++i)
        peak = std::max (peak, std::abs (output.getSample (0, i)));

    EXPECT_NEAR (peak, 1.0f, 0.01f);
    // render feeds both channels the same sine, so the right channel's peak over the same span
    // must equal the left's.
    EXPECT_NEAR (output.getMagnitude (1, 24000, 24000), peak, 1.0e-6f);
}

TEST (HostIdentity, ParametersInTheirGroups)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    // JUCE's VST3 hosting builds its parameter tree from the units the plug-in reports. An
    // empty group name means the top level.
    const std::pair<const char*, const char*> expected[] = {
        { "hp_freq", "Highpass" },
        { "hp_mode", "Highpass" },
        { "lp_freq", "Lowpass" },
        { "lp_mode", "Lowpass" },
        { "link", "" },
        { "inertia", "" },
        { "lfo1_speed", "LFO 1" },
        { "lfo1T_lfo2", "LFO 1" },
        { "lfo2_speed", "LFO 2" },
        { "lfo2T_lfo1", "LFO 2" },
        { "filtmode", "" },
        { "seq_offs", "Stepsweep" },
        { "srnd_lpf", "Stepsweep" },
        { "seq1_hpf", "Stepsweep" },
        { "seq10_lpf", "Stepsweep" },
    };

    for (const auto& [identifier, group] : expected)
    {
        // Found by the parameter's identifier, not by its display name.
        auto* parameter = kestrin::host::FindParameter (*plugin, identifier);
        ASSERT_NE (parameter, nullptr) << identifier;

        const auto groups = plugin->getParameterTree().getGroupsForParameter (parameter);
        // An empty list of groups maps to an empty name, which stands for the top level. With at
        // most one group allowed, the last one is the only one.
        const auto name = groups.isEmpty() ? juce::String() : groups.getLast()->getName();
        EXPECT_EQ (name, group) << identifier;
        EXPECT_LE (groups.size(), 1) << identifier << ": groups are not nested";
    }
}
