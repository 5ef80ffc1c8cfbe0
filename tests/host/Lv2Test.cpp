// The LV2 bundle as LV2 hosts see it: its metadata through lilv's own reader, and the plug-in
// loaded through JUCE's LV2 hosting, compared with the VST3 built from the same code.
#include "HostEnvironment.h"
#include "HostedParameter.h"
#include "RunCommand.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace kestrin::test;

namespace
{
constexpr auto pluginUri = "https://www.kestrin.example/plugins/tavrelo-filter";
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

juce::File lv2Bundle()
{
    return juce::File (KESTRIN_LV2_BUNDLE);
}

std::unique_ptr<juce::AudioPluginInstance> loadLv2()
{
    juce::String error;
    auto instance = kestrin::host::LoadPlugin (lv2Bundle(), rate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

// The largest difference between two renders of a channel count, from a sample on, and the
// sample where it lies.
struct Difference
{
    float largest = 0.0f;
    int where = -1;
};

Difference largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                              int channels = 2, int from = 0)
{
    Difference difference;
    for (int c = 0; c < channels; ++c)
    {
        for (int i = from; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
        {
            const auto d = std::abs (a.getSample (c, i) - b.getSample (c, i));
            if (d > difference.largest)
                difference = { d, i };
        }
    }
    return difference;
}

// How JUCE's LV2 hosting names a parameter: "des:", the plug-in's URI and the identifier.
juce::String lv2Prefix()
{
    return juce::String ("des:") + pluginUri + ":";
}

// The parameter a host addresses by the identifier of the parameter table, or a failure.
juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    auto* found = kestrin::host::FindParameter (plugin, id);
    if (found == nullptr)
        ADD_FAILURE() << "no parameter " << id;

    return found;
}

struct Setting
{
    const char* id;
    float value;
};

// A band around 450 Hz to 1.3 kHz with resonance, a steep slope and the Stepsweep moving the
// lowpass on the beat: a setting where the two formats could part ways.
const Setting knownSetting[] = {
    { "hp_freq", 0.45f }, { "hp_reso", 0.3f },  { "hp_mode", 4.0f / 9.0f }, { "lp_freq", 0.6f },
    { "lp_reso", 0.3f },  { "lp_mode", 0.25f }, { "seq1_lpf", 0.4f },
};

void apply (juce::AudioPluginInstance& plugin, const Setting* begin, const Setting* end)
{
    for (auto* setting = begin; setting != end; ++setting)
        if (auto* p = parameter (plugin, setting->id))
            p->setValueNotifyingHost (setting->value);
}

// The mode parameters: their allocated steps (mode k sits at k / (steps - 1)), how many of
// those steps have a name, and the first and last name.
struct ModeParameter
{
    const char* id;
    int steps;
    int named;
    const char* first;
    const char* last;
};

const ModeParameter modeParameters[] = {
    { "hp_mode", 10, 5, "bypass", "48 dB/oct" },
    { "lp_mode", 10, 5, "bypass", "48 dB/oct" },
    { "lfo1_mode", 17, 17, "16 bars", "1/32 bar" },
    { "lfo2_mode", 17, 17, "16 bars", "1/32 bar" },
    { "lfo1_shape", 30, 6, "Sine", "Brownian" },
    { "lfo2_shape", 30, 6, "Sine", "Brownian" },
    { "lfo1_sync", 10, 4, "Time", "Tempo" },
    { "lfo2_sync", 10, 4, "Time", "Tempo" },
    { "filtmode", 10, 2, "Butterworth", "Grunge Ladder" },
    { "seq_unit", 10, 2, "Bars", "Seconds" },
};

bool isModeParameter (const juce::String& id)
{
    return std::any_of (std::begin (modeParameters), std::end (modeParameters),
                        [&] (const ModeParameter& mode) { return id == mode.id; });
}

juce::AudioBuffer<float> renderNoise (juce::AudioPluginInstance& plugin, int numSamples)
{
    plugin.prepareToPlay (rate, blockSize);
    auto head = kestrin::host::ScriptedPlayHead::Playing (0.0, 120.0);
    plugin.setPlayHead (&head);

    juce::Random random (7);
    std::vector<float> noise ((size_t) numSamples);
    for (auto& sample : noise)
        sample = random.nextFloat() - 0.5f;

    auto output =
        render (plugin, &head, numSamples, blockSize, rate, [&] (int n) { return noise[(size_t) n]; });
    plugin.setPlayHead (nullptr);
    return output;
}
} // namespace

TEST (Lv2Bundle, LilvReadsTheIdentityAndTheAudioPorts)
{
    // /usr/lib/lv2 holds the LV2 core bundle, which names the plug-in classes.
    const auto info = kestrin::test::RunCommand (
        { "env", "LV2_PATH=" + lv2Bundle().getParentDirectory().getFullPathName() + ":/usr/lib/lv2",
          "lv2info", pluginUri });

    EXPECT_TRUE (info.startsWith (pluginUri)) << info;
    EXPECT_TRUE (info.contains ("Name:              Kestrin Tavrelo Filter")) << info;
    EXPECT_TRUE (info.contains ("Class:             Filter Plugin\n")) << info;
    EXPECT_TRUE (info.contains ("Author:            Kestrin")) << info;
    EXPECT_TRUE (info.contains ("Author Email:      mailto:support@kestrin.example\n")) << info;

    // lv2info prints each port as a block of type lines under a "Port N:" heading.
    struct Port
    {
        bool audio = false, input = false, output = false;
    };
    std::vector<Port> ports;

    for (const auto& line : juce::StringArray::fromLines (info))
    {
        if (line.startsWith ("\tPort "))
            ports.emplace_back();
        else if (! ports.empty())
        {
            ports.back().audio |= line.contains ("lv2core#AudioPort");
            ports.back().input |= line.contains ("lv2core#InputPort");
            ports.back().output |= line.contains ("lv2core#OutputPort");
        }
    }

    const auto count = [&] (bool Port::*direction)
    {
        return std::count_if (ports.begin(), ports.end(),
                              [&] (const Port& p) { return p.audio && p.*direction; });
    };

    EXPECT_EQ (count (&Port::input), 2);
    EXPECT_EQ (count (&Port::output), 2);
}

TEST (Lv2Bundle, DeclaresTheParametersOfTheTable)
{
    // JUCE writes the parameters as lv2:Parameter resources that the plug-in lists as writable
    // (no control ports); lv2info does not print those, so they are read from the bundle's data.
    const auto data = lv2Bundle().getChildFile ("dsp.ttl").loadFileAsString();
    const auto writable = juce::StringArray::fromTokens (
        data.fromFirstOccurrenceOf ("patch:writable", false, false).upToFirstOccurrenceOf (";", false, false),
        ",", {});

    ASSERT_EQ (writable.size(), 55);
    EXPECT_EQ (writable[0].trim(), "plug:hp_freq");
    EXPECT_EQ (writable[54].trim(), "plug:seq10_lpf");

    for (const auto& entry : writable)
        EXPECT_TRUE (data.contains (entry.trim() + "\n\ta lv2:Parameter ;")) << entry;
}

TEST (Lv2Hosting, LoadsWithTheParametersOfTheVst3)
{
    juce::String error;
    const auto description = kestrin::host::DescribePlugin (lv2Bundle(), error);
    ASSERT_NE (description, nullptr) << error;
    EXPECT_EQ (description->name, "Kestrin Tavrelo Filter");
    EXPECT_EQ (description->manufacturerName, "Kestrin");
    EXPECT_EQ (description->pluginFormatName, "LV2");
    EXPECT_EQ (description->fileOrIdentifier, pluginUri);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);

    auto lv2 = loadLv2();
    auto vst3 = loadBuiltPlugin (rate, blockSize);
    ASSERT_NE (lv2, nullptr);
    ASSERT_NE (vst3, nullptr);

    // The editor comes with it: the bundle declares its X11 UI.
    EXPECT_TRUE (lv2->hasEditor());

    // Both add a bypass to the 55 of the table: LV2 hosting makes one of the "enabled" port.
    ASSERT_EQ (lv2->getParameters().size(), 56);
    ASSERT_EQ (vst3->getParameters().size(), 56);
    EXPECT_EQ (lv2->getBypassParameter()->getName (100), "Bypass");

    // Every VST3 parameter but the bypass has its LV2 twin under the same identifier, with
    // the same name and default (written to six digits in the LV2 data). JUCE's LV2 hosting
    // orders them by identifier.
    int twins = 0;
    for (auto* p : lv2->getParameters())
    {
        const auto id = dynamic_cast<juce::HostedAudioProcessorParameter*> (p)->getParameterID();
        const auto prefix = lv2Prefix();
        if (! id.startsWith (prefix))
            continue;

        auto* twin = parameter (*vst3, id.fromFirstOccurrenceOf (prefix, false, false));
        ASSERT_NE (twin, nullptr);
        EXPECT_EQ (p->getName (100), twin->getName (100)) << id;
        EXPECT_NEAR (p->getDefaultValue(), twin->getDefaultValue(), 1.0e-6f) << id;
        EXPECT_NEAR (p->getValue(), twin->getValue(), 1.0e-6f) << id;
        // The mode parameters are enumerations in LV2 only: VST3 projects keep continuous values.
        EXPECT_EQ (p->isDiscrete(),
                   twin->isDiscrete() || isModeParameter (id.fromFirstOccurrenceOf (prefix, false, false)))
            << id;
        ++twins;
    }
    EXPECT_EQ (twins, 55);
}

TEST (Lv2Hosting, ShowsTheValueTextsLv2CanCarry)
{
    auto lv2 = loadLv2();
    auto vst3 = loadBuiltPlugin (rate, blockSize);
    ASSERT_NE (lv2, nullptr);
    ASSERT_NE (vst3, nullptr);

    // LV2 carries the texts of discrete parameters as scale points; the texts of continuous
    // ones (all but the link switch, by design of the parameter class) exist only in the
    // plug-in's own editor, so an LV2 host shows their 0..1 values.
    for (const auto value : { 0.0f, 1.0f })
        EXPECT_EQ (parameter (*lv2, "link")->getText (value, 100),
                   parameter (*vst3, "link")->getText (value, 100));

    EXPECT_EQ (parameter (*lv2, "hp_freq")->getText (0.25f, 100), "0.25");
}

TEST (Lv2Hosting, ModeParametersAreEnumerationsOfTheirNames)
{
    // JUCE's LV2 hosting reads the scale points through lilv, as LV2 hosts do.
    auto lv2 = loadLv2();
    auto vst3 = loadBuiltPlugin (rate, blockSize);
    ASSERT_NE (lv2, nullptr);
    ASSERT_NE (vst3, nullptr);

    for (const auto& mode : modeParameters)
    {
        auto* enumeration = parameter (*lv2, mode.id);
        auto* twin = parameter (*vst3, mode.id);
        ASSERT_NE (enumeration, nullptr);
        ASSERT_NE (twin, nullptr);

        EXPECT_TRUE (enumeration->isDiscrete()) << mode.id;
        EXPECT_FALSE (enumeration->isBoolean()) << mode.id;
        EXPECT_EQ (enumeration->getNumSteps(), mode.named) << mode.id << ": one choice per name";

        // Each named mode at its own value, with the text the VST3 shows there.
        for (int k = 0; k < mode.named; ++k)
        {
            const auto value = (float) k / (float) (mode.steps - 1);
            EXPECT_EQ (enumeration->getText (value, 100), twin->getText (value, 100)) << mode.id << " " << k;
            EXPECT_NEAR (enumeration->getValueForText (twin->getText (value, 100)), value, 1.0e-6f)
                << mode.id;
        }

        EXPECT_EQ (enumeration->getText (0.0f, 100), mode.first) << mode.id;
        EXPECT_EQ (enumeration->getText ((float) (mode.named - 1) / (float) (mode.steps - 1), 100), mode.last)
            << mode.id;
    }

    auto* link = parameter (*lv2, "link");
    ASSERT_NE (link, nullptr);
    EXPECT_TRUE (link->isBoolean());
    EXPECT_EQ (link->getNumSteps(), 2);
}

TEST (Lv2Hosting, FiltersAsTheVst3Does)
{
    auto lv2 = loadLv2();
    auto vst3 = loadBuiltPlugin (rate, blockSize);
    ASSERT_NE (lv2, nullptr);
    ASSERT_NE (vst3, nullptr);

    for (auto* plugin : { lv2.get(), vst3.get() })
        apply (*plugin, std::begin (knownSetting), std::end (knownSetting));

    constexpr int length = 3 * (int) rate;
    const auto fromLv2 = renderNoise (*lv2, length);
    const auto fromVst3 = renderNoise (*vst3, length);

    // The setting is heard: the band keeps a small part of the noise (its level is 0.29).
    EXPECT_LT (fromVst3.getRMSLevel (0, (int) rate, (int) rate), 0.15f);
    EXPECT_GT (fromVst3.getRMSLevel (0, (int) rate, (int) rate), 0.01f);

    EXPECT_LT (largestDifference (fromLv2, fromVst3).largest, 1.0e-5f);
}

TEST (Lv2Hosting, StateRoundTrips)
{
    auto source = loadLv2();
    auto restored = loadLv2();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (restored, nullptr);

    apply (*source, std::begin (knownSetting), std::end (knownSetting));
    constexpr int length = 2 * (int) rate;
    const auto original = renderNoise (*source, length);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    // The LV2 state holds the plug-in's own saved chunk, so it carries the same settings a
    // VST3 host's project would, and the restored plug-in saves them again.
    const auto settings = Lv2SavedSettings (*restored);
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getTagName(), "settings");
    for (const auto& setting : knownSetting)
        EXPECT_NEAR (settings->getDoubleAttribute (setting.id), setting.value, 1.0e-4) << setting.id;

    // And it sounds the same once the glides that follow any construction have settled.
    const auto again = renderNoise (*restored, length);

    // The restored plug-in announced its values on its output, so the host's parameters show
    // them rather than their defaults.
    for (const auto& setting : knownSetting)
    {
        auto* p = parameter (*restored, setting.id);
        ASSERT_NE (p, nullptr);
        EXPECT_NEAR (p->getValue(), setting.value, 1.0e-4f) << setting.id;
    }
    EXPECT_LT (largestDifference (again, original, 1, (int) rate).largest, 1.0e-5f);
}

namespace
{
// The host's transport as a list of changes: where it jumps to (a frame) and whether it plays,
// at the start of a block; in between it moves on while playing.
struct TransportChange
{
    int block;
    juce::int64 frame;
    bool playing;
};

struct TransportScript
{
    const char* name;
    double bpm;
    std::vector<TransportChange> changes;
};

[[maybe_unused]] void PrintTo (const TransportScript& script, std::ostream* os)
{
    *os << script.name;
}

constexpr int transportBlocks = 560; // about three seconds

const TransportScript transportScripts[] = {
    { "playsFromTheStart", 120.0, { { 0, 0, true } } },
    { "playsAtAnotherTempo", 93.0, { { 0, 0, true } } },
    { "relocatesThenStops",
      120.0,
      { { 0, 0, true }, { 150, 192000, true }, { 300, 192000 + 150 * blockSize, false } } },
    { "startsInTheMiddleOfABar", 132.0, { { 0, 50000, true } } },
};

// A square LFO locked to quarter notes on the lowpass and a few Stepsweep steps on both
// filters: output that follows the song position closely.
const Setting tempoLockedSetting[] = {
    { "lfo1_sync", 3.0f / 9.0f },
    { "lfo1_mode", 10.0f / 16.0f },
    { "lfo1_shape", 3.0f / 29.0f },
    { "lfo1T_lpf", 0.1f },
    { "lp_freq", 0.8f },
    { "hp_freq", 0.2f },
    { "seq1_hpf", 0.9f },
    { "seq3_lpf", 0.2f },
    { "seq2_hpf", 0.7f },
};

std::vector<float> transportNoise()
{
    juce::Random random (11);
    std::vector<float> noise ((size_t) (transportBlocks * blockSize));
    for (auto& sample : noise)
        sample = random.nextFloat() - 0.5f;
    return noise;
}

// The VST3 given the same transport in full every block, as VST3 hosts give it.
juce::AudioBuffer<float> renderVst3 (const TransportScript& script, const std::vector<float>& noise)
{
    auto plugin = loadBuiltPlugin (rate, blockSize);
    if (plugin == nullptr)
        return {};

    apply (*plugin, std::begin (tempoLockedSetting), std::end (tempoLockedSetting));
    plugin->prepareToPlay (rate, blockSize);

    kestrin::host::ScriptedPlayHead head;
    head.position.setBpm (script.bpm);
    head.position.setTimeSignature (juce::AudioPlayHead::TimeSignature{ 4, 4 });
    plugin->setPlayHead (&head);

    juce::AudioBuffer<float> output (2, (int) noise.size());
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    juce::int64 frame = 0;
    bool playing = false;

    for (int b = 0; b < transportBlocks; ++b)
    {
        for (const auto& change : script.changes)
        {
            if (change.block == b)
            {
                frame = change.frame;
                playing = change.playing;
            }
        }

        head.position.setIsPlaying (playing);
        head.position.setTimeInSamples (frame);
        head.position.setPpqPosition ((double) frame * script.bpm / 60.0 / rate);

        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, noise.data() + b * blockSize, blockSize);

        plugin->processBlock (block, midi);

        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, b * blockSize, block, c, 0, blockSize);

        if (playing)
            frame += blockSize;
    }

    plugin->setPlayHead (nullptr);
    return output;
}

// The LV2 through the project's lilv host, which sends a position only at the changes.
juce::AudioBuffer<float> renderLv2WithSparseTransport (const TransportScript& script,
                                                       const std::vector<float>& noise)
{
    const auto folder = juce::File::createTempFile ("lv2-transport");
    folder.createDirectory();
    const auto in = folder.getChildFile ("in.raw");
    const auto out = folder.getChildFile ("out.raw");

    std::vector<float> interleaved;
    for (const auto sample : noise)
        interleaved.insert (interleaved.end(), { sample, sample });
    in.replaceWithData (interleaved.data(), interleaved.size() * sizeof (float));

    juce::StringArray command{
        KESTRIN_LV2_TRANSPORT_HOST, lv2Bundle().getFullPathName(), pluginUri,
        juce::String (rate),        juce::String (blockSize),      in.getFullPathName(),
        out.getFullPathName()
    };

    for (const auto& setting : tempoLockedSetting)
        command.addArray ({ "--set", juce::String (setting.id) + "=" + juce::String (setting.value, 9) });

    for (const auto& change : script.changes)
        command.addArray ({ "--position", juce::String (change.block) + ":" + juce::String (change.frame) +
                                              ":" + (change.playing ? "1" : "0") + ":" +
                                              juce::String (script.bpm) });

    kestrin::test::RunCommand (command);

    juce::MemoryBlock data;
    out.loadFileAsData (data);
    folder.deleteRecursively();

    const auto frames = (int) (data.getSize() / sizeof (float) / 2);
    juce::AudioBuffer<float> output (2, frames);
    const auto* samples = static_cast<const float*> (data.getData());

    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            output.setSample (c, i, samples[2 * i + c]);

    return output;
}

class Lv2Transport : public ::testing::TestWithParam<TransportScript>
{
};
} // namespace

// Ardour sends time:Position without time:beat, and only when the transport or the tempo
// changes; the tempo lock and the Stepsweep must follow the song all the same.
TEST_P (Lv2Transport, TempoLockAndStepsweepFollowASparselyReportedTransport)
{
    const auto& script = GetParam();
    const auto noise = transportNoise();

    const auto fromVst3 = renderVst3 (script, noise);
    const auto fromLv2 = renderLv2WithSparseTransport (script, noise);
    ASSERT_EQ (fromVst3.getNumSamples(), (int) noise.size());
    ASSERT_EQ (fromLv2.getNumSamples(), fromVst3.getNumSamples());

    // The setting is heard: the square LFO switches the level on the half beats.
    const auto halfBeat = (int) (rate * 30.0 / script.bpm);
    const auto first = fromVst3.getRMSLevel (0, 2 * halfBeat, halfBeat);
    const auto second = fromVst3.getRMSLevel (0, 3 * halfBeat, halfBeat);
    EXPECT_GT (std::abs (juce::Decibels::gainToDecibels (first / second)), 1.0f) << first << " " << second;

    const auto difference = largestDifference (fromLv2, fromVst3);
    EXPECT_LT (difference.largest, 1.0e-5f) << "largest difference at sample " << difference.where;
}

INSTANTIATE_TEST_SUITE_P (Scripts, Lv2Transport, ::testing::ValuesIn (transportScripts),
                          [] (const auto& test) { return std::string (test.param.name); });
