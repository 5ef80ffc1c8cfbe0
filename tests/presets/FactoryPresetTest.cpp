// Every factory preset, one row each: it loads, survives the state, and sounds like itself.
#include "ProcessorFixture.h"
#include "base/PresetParameters.h"
#include "plugin/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

namespace kestrin::test
{
namespace
{
// Two seconds at the fixture's rate, which gives every preset's LFOs and steps time to move.
constexpr double renderSeconds = 2.0;
constexpr double bpm = 120.0;
constexpr int blockSize = 512;
// RMS a preset's render must exceed to count as audible.
constexpr float silenceRms = 0.001f;
// Two renders closer than this (difference RMS over the louder render's RMS) sound the same.
constexpr double sameSoundRatio = 0.05;

// One render's two channels, as equal-length copies of the output buffer.
struct Render
{
    std::vector<float> left, right;

    // Pools both channels: squares are summed and divided by 2N, so a left channel of all 1 with a
    // silent right gives sqrt (0.5), about 0.707.
    double Rms() const
    {
        double sum = 0.0;
        for (size_t i = 0; i < left.size(); ++i)
            sum += (double) left[i] * (double) left[i] + (double) right[i] * (double) right[i];
        return std::sqrt (sum / (double) (2 * left.size()));
    }

    // Same pooling applied to the sample-wise difference; other must be at least as long, which
    // holds because every render has the same numSamples.
    double DifferenceRms (const Render& other) const
    {
        double sum = 0.0;
        for (size_t i = 0; i < left.size(); ++i)
            sum += std::pow ((double) (left[i] - other.left[i]), 2.0) +
                   std::pow ((double) (right[i] - other.right[i]), 2.0);
        return std::sqrt (sum / (double) (2 * left.size()));
    }
};

// Names in the order FactoryPresets() gives, which fixes both the test rows and the pairwise
// order.
std::vector<juce::String> factoryNames()
{
    std::vector<juce::String> names;
    for (const auto& preset : FactoryPresets())
        names.push_back (preset.name);
    return names;
}

// The same noise into every preset, from a fresh processor playing from bar one.
const Render& renderOf (const juce::String& name)
{
    // Cache keyed by name, so the pairwise loop renders each preset only once; references into a
    // std::map stay valid as later entries are inserted.
    static std::map<juce::String, Render> renders;

    if (const auto found = renders.find (name); found != renders.end())
        return found->second;

    MainAudioProcessor processor;
    ProcessorFixture::prepare (processor, blockSize);
    // The name comes from factoryNames, so the lookup finds a preset.
    ApplySettingsWithGestures (processor, *FindFactoryPreset (name)->settings);

    // The same seed for every preset, so each one hears identical noise and the renders differ
    // only by their settings.
    std::mt19937 generator (1234);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    auto playHead = host::ScriptedPlayHead::Playing (0.0, bpm);
    const auto numSamples = (int) (renderSeconds * ProcessorFixture::rate);
    const auto out = ProcessorFixture::run (processor, &playHead, numSamples, blockSize,
                                            [&] (int) { return noise (generator); });

    Render render;
    render.left.assign (out.getReadPointer (0), out.getReadPointer (0) + numSamples);
    render.right.assign (out.getReadPointer (1), out.getReadPointer (1) + numSamples);
    // Stores the render and returns a reference to the cached copy.
    return renders[name] = std::move (render);
}

class FactoryPreset : public ::testing::TestWithParam<juce::String>
{
protected:
    const PresetFile& preset() const { return *FindFactoryPreset (GetParam()); }
};

TEST (FactoryPresets, AreEnoughAndUniquelyNamedInCategories)
{
    const auto& presets = FactoryPresets();
    // Duplicate names are caught by insert returning false in the loop below.
    EXPECT_GE (presets.size(), 24u);

    std::set<juce::String> names, categories;
    for (const auto& preset : presets)
    {
        EXPECT_TRUE (names.insert (preset.name).second) << preset.name;
        categories.insert (preset.category);
    }

    EXPECT_GE (categories.size(), 4u);
}

TEST_P (FactoryPreset, LoadsWithDescriptionAndOnlyParameterValues)
{
    ASSERT_TRUE (preset().IsReadable());
    EXPECT_TRUE (preset().description.isNotEmpty());
    EXPECT_TRUE (preset().category.isNotEmpty());

    MainAudioProcessor processor;
    const auto& settings = *preset().settings;
    // Same count as the processor's parameters; the loop then checks that each attribute names
    // one, so together these require exactly one value for every parameter.
    EXPECT_EQ (settings.getNumAttributes(), processor.getParameters().size());

    for (int i = 0; i < settings.getNumAttributes(); ++i)
    {
        const auto value = settings.getAttributeValue (i);
        EXPECT_NO_THROW (ProcessorFixture::parameter (processor, settings.getAttributeName (i)));
        // The text must equal its own four-decimal form: "0.2500" passes while "0.25" fails.
        EXPECT_EQ (value, juce::String (value.getDoubleValue(), 4)) << settings.getAttributeName (i);
        // Values are normalised, 0 to 1 inclusive.
        EXPECT_TRUE (value.getDoubleValue() >= 0.0 && value.getDoubleValue() <= 1.0)
            << settings.getAttributeName (i);
    }
}

TEST_P (FactoryPreset, IsListedInTheReadmeAsItDescribesItself)
{
    const auto readme = juce::File (KESTRIN_README).loadFileAsString();
    // The README row is matched exactly, including pipes and single spaces.
    const auto row = "| " + preset().category + " | " + preset().name + " | " + preset().description + " |";
    EXPECT_TRUE (readme.contains (row)) << row;
}

TEST_P (FactoryPreset, RoundTripsThroughTheState)
{
    MainAudioProcessor loaded, restored;
    ApplySettingsWithGestures (loaded, *preset().settings);
    EXPECT_TRUE (MatchesSettings (loaded, *preset().settings));

    juce::MemoryBlock state;
    loaded.getStateInformation (state);
    restored.setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_TRUE (MatchesSettings (restored, *preset().settings));

    // The state stores exactly the preset's texts.
    const auto saved = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    // Stops here if the saved state is not XML, since the loop below dereferences it.
    ASSERT_NE (saved, nullptr);
    // Compared as text rather than numbers, so the state must keep the preset's four-decimal
    // strings unchanged.
    for (int i = 0; i < preset().settings->getNumAttributes(); ++i)
        EXPECT_EQ (saved->getStringAttribute (preset().settings->getAttributeName (i)),
                   preset().settings->getAttributeValue (i));
}

INSTANTIATE_TEST_SUITE_P (Every, FactoryPreset, ::testing::ValuesIn (factoryNames()),
                          [] (const auto& row)
                          {
                              // gtest accepts only letters and digits in parameter names, so
                              // spaces and punctuation are dropped: "A-B 2" becomes "AB2".
                              return row.param
                                  .retainCharacters ("abcdefghijklmnopqrstuvwxyz"
                                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                                  .toStdString();
                          });
// One walk over the whole table, so that each preset is rendered once.
TEST (FactoryPresets, SoundFiniteAudibleAndUnlikeEachOther)
{
    const auto names = factoryNames();

    for (size_t a = 0; a < names.size(); ++a)
    {
        const auto& render = renderOf (names[a]);
        bool finite = true;
        for (size_t i = 0; i < render.left.size(); ++i)
            finite = finite && std::isfinite (render.left[i]) && std::isfinite (render.right[i]);

        EXPECT_TRUE (finite) << names[a];
        EXPECT_GT (render.Rms(), silenceRms) << names[a];

        // b < a compares each pair once, with every earlier preset.
        for (size_t b = 0; b < a; ++b)
        {
            const auto& other = renderOf (names[b]);
            // Scaled by the louder render: RMS 0.2 with a difference of 0.008 gives 0.04, below
            // 0.05, so the pair counts as sounding the same.
            const auto louder = std::max (render.Rms(), other.Rms());
            EXPECT_GT (render.DifferenceRms (other) / louder, sameSoundRatio)
                << names[a] << " sounds like " << names[b];
        }
    }
}
} // namespace
} // namespace kestrin::test
