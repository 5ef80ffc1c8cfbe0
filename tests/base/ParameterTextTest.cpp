/*
 * Pins the display text of every value translation, the frequency and decimal thresholds, mode
 * names, suffixes, cutting of long text, independence from the C locale, and the wording of
 * ShowDuration. Each case builds a fresh parameter for its range and asks for the text of one
 * normalised value, so no case depends on another.
 */
#include "base/AudioParameterFloatKestrin.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

using P = juce::AudioParameterFloatKestrin;

namespace
{
// One display case: translation and range build the parameter, normalised is the value shown, and
// expected is the exact text including its spacing.
struct TextCase
{
    P::ValueTranslation translation;
    float minimum, maximum;
    const char* suffix;
    float normalised;
    const char* expected;
};

std::unique_ptr<P> makeParameter (const TextCase& c)
{
    return std::make_unique<P> ("p", "P", c.minimum, c.maximum, 0.0f, c.translation, c.suffix);
}

// The normalised value whose exponential mapping from min to max lands on hz.
float normalisedFor (float hz, float minimum, float maximum)
{
    // Inverts the exponential mapping; for 500 Hz on 20 to 20000 it is ln 25 / ln 1000 ≈ 3.219 /
    // 6.908 ≈ 0.466.
    return std::log (hz / minimum) / std::log (maximum / minimum);
}
} // namespace

TEST (ParameterText, FormatsEveryTranslation)
{
    // The texts fix the decimals by size, the switch to kHz, the sign and padding of bipolar
    // values, and "OFF" at zero for the gain and cubic translations. On 0.2 to 20 Hz, 0.5 is √(0.2
    // × 20) = 2 Hz. 0.22 Hz is shown as its period, about 4.5 s, worded as ShowDuration words 4.5
    // s. Bipolar 0.687 on ±100 is 37.4, shown as "+37"; 0.498 is −0.4, shown as an unsigned,
    // padded zero. An unknown translation shows the minimum with two decimals.
    const TextCase cases[] = {
        { P::Percent, 0, 100, "%", 0.05f, "5 %" },
        { P::Percent, 0, 100, "%", 0.5f, "50 %" },
        { P::Frequency, 20, 20000, "Hz", 0.0f, "20.0 Hz" },
        { P::Frequency, 20, 20000, "Hz", 1.0f, "20 kHz" },
        { P::Frequency, 20, 20000, "Hz", normalisedFor (500, 20, 20000), "500 Hz" },
        { P::Frequency, 20, 20000, "Hz", normalisedFor (1500, 20, 20000), "1.5 kHz" },
        { P::Frequency, 0.2f, 20, "Hz", 0.5f, "2.00 Hz" },
        { P::Frequency, 0.02f, 20, "Hz", normalisedFor (0.22f, 0.02f, 20), "4 sec" },
        { P::Exponential, 1, 100, "", 0.0f, "1.00 " },
        { P::Exponential, 1, 100, "", 1.0f, "100 " },
        { P::Bipolar, -100, 100, "", 0.687f, "+37 " },
        { P::Bipolar, -100, 100, "", 0.498f, "  0 " },
        { P::Bipolar, -100, 100, "", 0.5f, "  0 " },
        { P::Bipolar, -1, 1, "", 0.525f, "  0.0 " },
        { P::Bipolar, -1, 1, "", 0.75f, "+0.5 " },
        { P::Gain10dB, 0, 1, "", 1.0f, "+10.0 dB" },
        { P::Gain10dB, 0, 1, "", 0.5f, "-8.1 dB" },
        { P::Gain10dB, 0, 1, "", 0.0f, "OFF" },
        { P::Gain18dB, 0, 1, "", 1.0f, "+18.1 dB" },
        { P::Gain18dB, 0, 1, "", 0.5f, "+0.0 dB" },
        { P::Cubic, 0, 10, "x", 0.5f, "+1.2 x" },
        { P::Cubic, 0, 10, "x", 0.0f, "OFF" },
        { P::Octaves, 0, 1, "", 0.0f, "0.1 oct" },
        { P::Octaves, 0, 1, "", 1.0f, "5.0 oct" },
        { P::PlusMinus15, 0, 1, "", 1.0f, "+15.0 " },
        { P::PlusMinus15, 0, 1, "", 0.0f, "+0.0 " },
        { P::Ratio, 1, 20, "", 0.0f, "1.0:1" },
        { P::Ratio, 1, 20, "", 0.25f, "1.9:1" },
        { P::Ratio, 1, 20, "", 1.0f, "20:1" },
        { P::Duration, 1, 100, "", 0.0f, "1 sec" },
        { P::Linear, 0, 1, "", 0.25f, "0.2 " },
        { P::Linear, 0, 2, "", 0.5f, "1.00 " },
        { P::Linear, 0, 10, "", 0.5f, "5.0 " },
        { P::Linear, 0, 100, "", 0.5f, "50 " },
        { P::LinearInteger, 0, 2, "", 1.0f, "2 " },
        { P::Linear, -10, 10, "", 0.75f, "+5.0 " },
        { P::Linear, 1, 2, "", 0.5f, "1.50 " },
        { (P::ValueTranslation) 42, -1, 1, "", 0.0f, "-1.00 " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makeParameter (c)->GetValueAsText (c.normalised), c.expected)
            << "translation " << (int) c.translation << " at " << c.normalised;
}

TEST (ParameterText, FrequencyThresholds)
{
    P hz ("f", "F", 20, 20000, 0, P::Frequency, "Hz");
    const std::pair<float, const char*> cases[] = {
        { 2.5f, "2.50 Hz" },      { 25.0f, "25.0 Hz" },   { 999.0f, "999 Hz" },
        { 19000.0f, "19.0 kHz" }, { 20000.0f, "20 kHz" },
    };

    // Scale the range so that the mapping lands exactly on each frequency at v = 1.
    for (const auto& [frequency, expected] : cases)
    {
        // Equal minimum and maximum make the mapping return that frequency for any value. The
        // cases show two decimals at 2.5 Hz, one at 25, none at 999, kHz with one decimal at 19000
        // and whole kHz at 20000.
        P exact ("f", "F", frequency, frequency, 0, P::Frequency, "Hz");
        EXPECT_EQ (exact.GetValueAsText (1.0f), expected);
    }
}

TEST (ParameterText, ModeNamesAndTheirEdges)
{
    P slope ("m", "M", 0, 1, 2, { "bypass", "6 dB/oct", "12 dB/oct", "24 dB/oct", "48 dB/oct" }, 10);
    // Ten steps with five names: 2/9 is mode 2, the third name. 1.0 is mode 9, past the names, and
    // −1.0 lies below mode 0; both give empty text.
    EXPECT_EQ (slope.GetValueAsText (2.0f / 9.0f), "12 dB/oct");
    EXPECT_EQ (slope.GetValueAsText (1.0f), "");
    EXPECT_EQ (slope.GetValueAsText (-1.0f), "");

    P unnamed ("m", "M", 0, 1, 0, {}, 10);
    // An empty name list gives a marker text instead of an empty string.
    EXPECT_EQ (unnamed.GetValueAsText (0.0f), "Modes not set!");
}

TEST (ParameterText, SuffixesAndHostText)
{
    // Frequency supplies "Hz" when the given suffix is empty, while the other translations keep
    // the suffix exactly as given, empty included.
    EXPECT_EQ (P ("f", "F", 20, 20000, 0, P::Frequency, "").textValueSuffix, "Hz");
    EXPECT_EQ (P ("b", "B", -1, 1, 0, P::Bipolar, "").textValueSuffix, "");
    EXPECT_EQ (P ("b", "B", -1, 1, 0, P::Bipolar, "st").textValueSuffix, "st");
    EXPECT_EQ (P ("x", "X", 0, 1, 0, (P::ValueTranslation) 99, "").textValueSuffix, "");

    // Hosts get the same text through the framework.
    P percent ("p", "P", 0, 100, 0.05f, P::Percent, "%");
    // getCurrentValueAsText reads the default 0.05 on 0 to 100, so it must match the text
    // GetValueAsText gives for that value.
    EXPECT_EQ (percent.getCurrentValueAsText(), "5 %");
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter&> (percent).getText (0.5f, 4), "50 %");
}

TEST (ParameterText, LongTextsAreCutAtTheBufferLimits)
{
    P longSuffix ("p", "P", 0, 1, 0, P::Percent, "abcdefghijklmnopqrstuvwxyz");
    // The whole text is cut to 22 characters: "50 " plus the first 19 letters of the suffix.
    EXPECT_EQ (longSuffix.GetValueAsText (0.5f), "50 abcdefghijklmnopqrs");

    P huge ("p", "P", 0, 1.0e30f, 0, P::Linear, "");
    // 1.0e30 written in full needs more than 30 digits; the text still stays within 49 characters.
    EXPECT_LE (huge.GetValueAsText (1.0f).size(), 49u);
}

TEST (ParameterText, UsesAPointWhateverTheLocale)
{
    // A host may switch the process to a decimal-comma locale; our texts must not follow.
    const char* commaLocales[] = { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8" };
    // Keeps the current numeric locale so it can be put back; if the query returns null, "C" is
    // restored instead.
    const char* previous = std::setlocale (LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";

    // The first installed locale in the list wins. C.UTF-8 uses a point and only lets the case run
    // where no comma locale is installed.
    for (const auto* name : commaLocales)
        if (std::setlocale (LC_NUMERIC, name) != nullptr)
            break;

    P frequency ("f", "F", 0.2f, 20, 0.5f, P::Frequency, "Hz");
    EXPECT_EQ (frequency.GetValueAsText (0.5f), "2.00 Hz");
    // EXPECT_EQ does not return on failure, so the locale is restored even when the check fails.
    std::setlocale (LC_NUMERIC, saved.c_str());
}

TEST (ShowDuration, JoinsPartsInWords)
{
    // 3725 s is 1 h, 2 min and 5 s; 90061 s is 1 day, 1 h, 1 min and 1 s; the year case adds
    // 2592000 s as one month to 31536000 s as one year. Parts count down from the largest non-zero
    // unit and are kept even when zero. Zero parts, or a duration below a microsecond, give empty
    // text. The count stops at micros, so 9 parts on 5 s give three. A single part is truncated,
    // so 4.5 s reads "4 sec".
    const struct
    {
        double seconds;
        unsigned int parts;
        const char* expected;
    } cases[] = {
        { 3725, 1, "1 hour" },
        { 3725, 2, "1 hour and 2 minutes" },
        { 3725, 3, "1 hour, 2 minutes and 5 sec" },
        { 90061, 4, "1 day, 1 hour, 1 minute and 1 sec" },
        { 7200, 2, "2 hours and 0 minutes" },
        { 4.5, 1, "4 sec" },
        { 0.0025, 2, "2 ms and 500 micros" },
        { 31536000.0 + 2592000.0, 2, "1 year and 1 month" },
        { 3725, 0, "" },
        { 1.0e-9, 1, "" },
        { 5, 3, "5 sec, 0 ms and 0 micros" },
        { 5, 9, "5 sec, 0 ms and 0 micros" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (P::ShowDuration (c.seconds, c.parts), c.expected)
            << c.seconds << " s, " << c.parts << " parts";
}
