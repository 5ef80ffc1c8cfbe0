/*
 * Pins the saved state chunk and what loading one does. A chunk holds a 32-bit magic value, the
 * byte length of a UTF-8 XML text, that text and a closing zero byte. The text is one settings
 * element whose attributes give each parameter's normalised value to four decimals, then metadata
 * and any unknown attributes a load brought in. The helpers build such chunks by hand, cut the
 * text back out and list its attributes in order. That lets the cases check exact bytes, round
 * trips, foreign attributes, clamping, rejected input and chunks from other versions.
 */
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <regex>

using kestrin::test::ProcessorFixture;

namespace
{
using Attributes = std::vector<std::pair<std::string, std::string>>;

juce::MemoryBlock save (MainAudioProcessor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    return chunk;
}

void load (MainAudioProcessor& p, const juce::MemoryBlock& chunk)
{
    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

// Writes the layout the processor saves: magic value, length, text, zero byte;
// OutputStream::writeInt writes little-endian, as the first case reads it.
juce::MemoryBlock chunkOf (const juce::String& xml)
{
    juce::MemoryBlock chunk;
    juce::MemoryOutputStream out (chunk, false);
    out.writeInt (0x21324356);
    // The length counts UTF-8 bytes, not characters, and leaves out the closing zero.
    out.writeInt ((int) xml.getNumBytesAsUTF8());
    out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    out.writeByte (0);
    return chunk;
}

juce::MemoryBlock settingsChunk (const juce::String& attributes)
{
    return chunkOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings " + attributes + "/>");
}

std::string textOf (const juce::MemoryBlock& chunk)
{
    // Skips the 8 header bytes and the closing zero, hence size − 9; the chunk must be at least 9
    // bytes long.
    return std::string (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9);
}

Attributes attributesOf (const juce::MemoryBlock& chunk)
{
    // parseXML's result is used without a null check, so this helper only serves chunks known to
    // hold valid XML.
    const auto xml = juce::parseXML (juce::String (textOf (chunk)));
    Attributes result;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        result.emplace_back (xml->getAttributeName (i).toStdString(),
                             xml->getAttributeValue (i).toStdString());
    return result;
}

std::vector<float> valuesOf (MainAudioProcessor& p)
{
    std::vector<float> values;
    // Normalised values in getParameters order, so two processors compare position by position.
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

juce::MemoryBlock fixture (const char* name)
{
    juce::MemoryBlock chunk;
    juce::File (KESTRIN_FIXTURES_DIR).getChildFile ("state").getChildFile (name).loadFileAsData (chunk);
    return chunk;
}

std::string mask (std::string text)
{
    // These three attributes change with the time, the host and the user, so their values become
    // "*" before the texts are compared.
    for (const auto* name : { "date_modified", "daw", "username" })
        text = std::regex_replace (text, std::regex (std::string (" ") + name + "=\"[^\"]*\""),
                                   std::string (" ") + name + "=\"*\"");
    return text;
}
} // namespace

class StateTest : public ProcessorFixture
{
};

TEST_F (StateTest, FreshProcessorWritesTheExactChunk)
{
    const auto chunk = save (*processor);
    const auto* bytes = static_cast<const unsigned char*> (chunk.getData());

    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // The length field equals the chunk size less the 8-byte header and the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    // Attribute order is fixed: 8 filter values, 11 per LFO with the other LFO as the last target,
    // 5 more, then 2 per step for 10 steps, 55 in all. Metadata follows in alphabetical order.
    // Stepped defaults appear normalised: 0.2222 is 2/9 and 0.0345 is 1/29.
    std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings"
                           " hp_freq=\"0.0000\" hp_reso=\"0.0000\" hp_mode=\"0.2222\" lp_freq=\"1.0000\""
                           " lp_reso=\"0.0000\" lp_mode=\"0.2222\" link=\"0.0000\" inertia=\"0.0500\"";

    for (int lfo = 1; lfo <= 2; ++lfo)
    {
        const auto n = std::to_string (lfo), other = std::to_string (3 - lfo);
        expected += " lfo" + n + "_speed=\"0.5000\" lfo" + n + "_mode=\"0.0000\" lfo" + n +
                    "_phase=\"0.5000\" lfo" + n + "_shape=\"0.0345\" lfo" + n + "_curve=\"0.5000\" lfo" + n +
                    "_sync=\"0.0000\"";
        for (const auto* target : { "T_hpf", "T_lpf", "T_hpr", "T_lpr" })
            expected += " lfo" + n + target + "=\"0.5000\"";
        expected += " lfo" + n + "T_lfo" + other + "=\"0.5000\"";
    }

    expected += " filtmode=\"0.0000\" seq_offs=\"0.5000\" seq_unit=\"0.0000\" srnd_hpf=\"0.5000\" "
                "srnd_lpf=\"0.5000\"";
    for (int step = 1; step <= 10; ++step)
        expected += " seq" + std::to_string (step) + "_hpf=\"0.5000\" seq" + std::to_string (step) +
                    "_lpf=\"0.5000\"";

    expected += " date_modified=\"*\" daw=\"*\" plugin=\"Kestrin Tavrelo Filter\" pluginversion=\"293\""
                " samplerate=\"48000\" username=\"*\"/>";

    EXPECT_EQ (mask (textOf (chunk)), expected);

    const auto attributes = attributesOf (chunk);
    // Index 55 is date_modified, the first metadata attribute, written as a UTC timestamp to the
    // second.
    EXPECT_TRUE (std::regex_match (attributes[55].second, std::regex (R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
}

TEST_F (StateTest, SampleRateIsTruncatedAndZeroBeforeTheHostSetsOne)
{
    MainAudioProcessor unprepared;
    // Before any rate is set the sample rate is saved as 0, and 44100.9 is written as 44100
    // because the fraction is cut off, not rounded.
    EXPECT_NE (textOf (save (unprepared)).find (" samplerate=\"0\""), std::string::npos);

    processor->setRateAndBufferSizeDetails (44100.9, 512);
    EXPECT_NE (textOf (save (*processor)).find (" samplerate=\"44100\""), std::string::npos);
}

TEST (StateHostName, KeepsTheLastHalfOfThePath)
{
    // The cases pin that backslashes come out as forward slashes and that a bare name with no
    // separator gives empty text.
    const std::pair<const char*, const char*> cases[] = {
        { "/opt/hosts/studio/bin/studio", "studio/bin/studio" },
        { "C:\\Hosts\\studio.exe", "Hosts/studio.exe" },
        { "studio", "" },
        { "", "" },
        { "/studio", "studio" },
        { "a/b/", "b" },
        { "a//b", "/b" },
    };

    for (const auto& [path, expected] : cases)
        EXPECT_EQ (juce::AudioProcessorKestrin::DescribeHostApplication (path), expected) << path;
}

TEST_F (StateTest, RoundTripKeepsAttributesAndCarriesForeignOnes)
{
    set ("hp_freq", 0.3f);
    set ("lfo2_curve", 0.71f);
    set ("link", 1.0f);

    MainAudioProcessor second;
    prepare (second);
    // The second processor gets its settings only through the first one's chunk.
    load (second, save (*processor));
    const auto original = valuesOf (*processor), restored = valuesOf (second);
    for (size_t i = 0; i < original.size(); ++i)
        EXPECT_NEAR (restored[i], original[i], 0.00005f) << i; // four decimals are stored

    auto first = attributesOf (save (*processor)), again = attributesOf (save (second));
    // 55 parameters plus 6 metadata attributes.
    EXPECT_EQ (first.size(), 61u);
    // The two saves may carry different timestamps, so that attribute is dropped before comparing.
    first.erase (first.begin() + 55); // date_modified
    again.erase (again.begin() + 55);
    EXPECT_EQ (first, again);

    // Foreign attributes keep their place in key order through any number of saves.
    load (*processor, settingsChunk ("hp_freq=\"0.5000\" foo=\"bar\" Zoom=\"2\" empty=\"\" 9lives=\"x\""));
    const auto saved = attributesOf (save (*processor));
    std::vector<std::string> tail;
    for (size_t i = 55; i < saved.size(); ++i)
        tail.push_back (saved[i].first);

    // Key order is byte order, so "Zoom" sorts before the lower-case names. The expected tail
    // holds neither "empty" nor "9lives", so a load keeps neither.
    EXPECT_EQ (tail, (std::vector<std::string>{ "Zoom", "date_modified", "daw", "foo", "plugin",
                                                "pluginversion", "samplerate", "username" }));
    // Index 58 is foo, after Zoom, date_modified and daw, and it keeps its value through a second
    // save.
    EXPECT_EQ (attributesOf (save (*processor))[58].second, "bar");
}

TEST_F (StateTest, ValuesAreClampedAndNonNumbersLoadAsZero)
{
    // Values above 1 and below 0 are clamped, non-numeric and empty text loads as 0, and a
    // parameter the chunk lacks keeps its value.
    load (*processor,
          settingsChunk ("hp_freq=\"1.5\" lp_freq=\"-3\" hp_reso=\"abc\" lp_reso=\"\" inertia=\"0.25\""));
    EXPECT_EQ (processor->hpFreq->get(), 1.0f);
    EXPECT_EQ (processor->lpFreq->get(), 0.0f);
    EXPECT_EQ (processor->hpReso->get(), 0.0f);
    EXPECT_EQ (processor->lpReso->get(), 0.0f);
    EXPECT_EQ (processor->inertia->get(), 0.25f);
    EXPECT_EQ (processor->hpMode->get(), processor->hpMode->GetDefaultVal()); // missing: unchanged
}

TEST_F (StateTest, RejectedChunksChangeNothingButRequestAnUpdate)
{
    // A foreign attribute gives stateAttributes a non-empty value, so the checks below can see
    // whether a rejected load touches it.
    load (*processor, settingsChunk ("hp_freq=\"0.4000\" keep=\"me\""));
    const auto values = valuesOf (*processor);
    const auto attributes = processor->stateAttributes;

    auto wrongMagic = settingsChunk ("hp_freq=\"0.9000\"");
    static_cast<char*> (wrongMagic.getData())[0] = 0x55;
    auto truncated = settingsChunk ("hp_freq=\"0.9000\"");
    truncated.setSize (truncated.getSize() / 2);

    // A wrong root element, a bare header with no text, a damaged first byte, half a chunk and
    // text that is not XML.
    const juce::MemoryBlock rejected[] = {
        chunkOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <other hp_freq=\"0.9000\"/>"),
        juce::MemoryBlock ("\x56\x43\x32\x21\x05\0\0\0", 8),
        wrongMagic,
        truncated,
        chunkOf ("not xml at all"),
    };

    for (const auto& chunk : rejected)
    {
        // Cleared before each load, so every chunk must raise the request on its own.
        processor->recalcPending = false;
        load (*processor, chunk);
        EXPECT_EQ (valuesOf (*processor), values);
        EXPECT_EQ (processor->stateAttributes, attributes);
        EXPECT_TRUE (processor->recalcPending.load());
        EXPECT_EQ (processor->samplesSinceRecalc.load(), 0);
    }

    // Text that is not UTF-8 would lead JUCE's parser past the end of the chunk.
    for (const auto* name : { "invalid-utf8-in-header.state", "invalid-utf8-in-attribute.state" })
    {
        load (*processor, fixture (name));
        EXPECT_EQ (valuesOf (*processor), values) << name;
    }

    // Texts on which JUCE's parser never returns: entities of a document type that loop or
    // name themselves, and a processing instruction followed by text inside an element.
    for (const auto* text : {
             "<!DOCTYPE settings [<!ENTITY a \"xx;y&b\">]><settings hp_freq=\"&a;\"/>",
             "<!DOCTYPE settings [<!ENTITY a \"&&a;\">]><settings hp_freq=\"&a;\"/>",
             "<?xml version=\"1.0\"?><settings hp_freq=\"0.9\"><?x?>text</settings>",
         })
    {
        load (*processor, chunkOf (text));
        EXPECT_EQ (valuesOf (*processor), values) << text;
    }

    // A null pointer is refused whatever size comes with it.
    processor->setStateInformation (nullptr, 0);
    processor->setStateInformation (nullptr, 100);
    EXPECT_EQ (valuesOf (*processor), values);
}

TEST_F (StateTest, WritesAPointUnderADecimalCommaLocale)
{
    const std::string saved = std::setlocale (LC_NUMERIC, nullptr);
    for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
        if (std::setlocale (LC_NUMERIC, name) != nullptr)
            break;

    // The save runs under the comma locale, and the locale is put back before the check.
    const auto text = textOf (save (*processor));
    std::setlocale (LC_NUMERIC, saved.c_str());
    EXPECT_NE (text.find (" hp_mode=\"0.2222\""), std::string::npos);
}

TEST_F (StateTest, StatesFromOtherVersionsLoad)
{
    // The older chunk lacks lp_reso, so its default stays; preset_name is unknown to the
    // processor, yet it is kept and written again on the next save.
    load (*processor, fixture ("older-version-fewer-parameters.state"));
    EXPECT_EQ (processor->hpFreq->get(), 0.25f);
    EXPECT_EQ (processor->lpFreq->get(), 0.75f);
    EXPECT_EQ (processor->hpMode->GetMode(), 3);
    EXPECT_EQ (processor->lfoToHpFreq[0]->get(), 0.9f);
    EXPECT_EQ (processor->lpReso->get(), 0.0f); // not in the chunk: default kept
    EXPECT_EQ (processor->stateAttributes.at ("preset_name"), "Warm sweep");
    EXPECT_NE (textOf (save (*processor)).find (" preset_name=\"Warm sweep\""), std::string::npos);

    // Values of 0 and 1 load exactly, and this load replaces the foreign attributes, so
    // preset_name from the previous chunk is gone.
    load (*processor, fixture ("values-at-the-limits.state"));
    EXPECT_EQ (processor->hpFreq->get(), 1.0f);
    EXPECT_EQ (processor->lpFreq->get(), 0.0f);
    EXPECT_EQ (processor->hpReso->get(), 1.0f);
    EXPECT_EQ (processor->lpReso->get(), 0.0f);
    EXPECT_EQ (processor->seqToHpFreq[0]->get(), 1.0f);
    EXPECT_EQ (processor->seqToLpFreq[0]->get(), 0.0f);
    EXPECT_EQ (processor->seqToHpFreq[1]->get(), 0.0f);
    EXPECT_EQ (processor->filterMode->GetMode(), 1);
    EXPECT_EQ (processor->inertia->get(), 0.25f);
    EXPECT_EQ (processor->stateAttributes.count ("preset_name"), 0u); // replaced by this load

    // Known fields of a newer chunk load, and extra ones such as lfo3_speed are kept as text.
    load (*processor, fixture ("newer-version-extra-fields.state"));
    EXPECT_EQ (processor->hpFreq->get(), 0.1f);
    EXPECT_EQ (processor->lfoShape[1]->GetMode(), 5);
    EXPECT_TRUE (processor->linkFrequencies->get());
    EXPECT_EQ (processor->stateAttributes.at ("lfo3_speed"), "0.5000");
}

TEST (StateSound, ALoadedStateSoundsLikeTheSameSettingsMadeByHand)
{
    // Every value has at most four decimals, so the four-decimal text in the chunk carries each
    // one without rounding.
    const std::pair<const char*, float> settings[] = {
        { "filtmode", 0.1111f }, { "hp_freq", 0.25f },     { "lp_freq", 0.6f },     { "hp_mode", 0.4444f },
        { "lp_reso", 0.7f },     { "lfo1_sync", 0.3333f }, { "lfo1_mode", 0.375f }, { "lfo1T_lpf", 0.9f },
        { "lfo2_shape", 0.0f },  { "lfo2T_hpr", 0.2f },    { "seq3_hpf", 0.8f },    { "seq_offs", 0.501f },
    };

    MainAudioProcessor byHand, source, loaded;
    for (auto* p : { &byHand, &source, &loaded })
        ProcessorFixture::prepare (*p);

    for (const auto& [id, value] : settings)
    {
        ProcessorFixture::set (byHand, id, value);
        ProcessorFixture::set (source, id, value);
    }

    // loaded gets its settings only through source's chunk, while byHand is set directly.
    load (loaded, save (source));

    // Both renders use the same play head and sine input, so any difference comes from the
    // settings alone.
    const auto render = [] (MainAudioProcessor& p)
    {
        auto head = kestrin::host::ScriptedPlayHead::Playing (8.0, 100.0);
        return ProcessorFixture::run (p, &head, 9600, 256,
                                      [] (int n) { return std::sin (0.05f * (float) n); });
    };

    const auto expected = render (byHand);
    const auto actual = render (loaded);
    // Channel 0 must match sample for sample, not within a tolerance.
    for (int i = 0; i < expected.getNumSamples(); ++i)
        ASSERT_EQ (actual.getSample (0, i), expected.getSample (0, i)) << i;
}
