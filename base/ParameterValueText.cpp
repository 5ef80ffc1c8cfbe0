// Display texts of parameter values: the numbers, units, mode names and durations that the
// host and the editor show.
#include "AudioParameterFloatKestrin.h"
#include "NumberText.h"

#include <cmath>
#include <limits>

namespace juce
{
namespace
{
using kestrin::formatFixed;
using kestrin::formatInt;
using kestrin::Sign;

constexpr size_t maxSuffixBytes = 19;
constexpr size_t maxTextBytes = 49;

// Cuts UTF-8 text to at most maxBytes without splitting a character.
std::string limitBytes (std::string text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;

    auto end = maxBytes;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to a lead byte: with
    // é in bytes 18 and 19 and a limit of 19, byte 19 is a continuation and 18 bytes are kept.
    while (end > 0 && (static_cast<unsigned char> (text[end]) & 0xC0) == 0x80)
        --end;

    text.resize (end);
    return text;
}

// Rounds half away from zero like (int) of a rounded double, kept defined for any input.
long long roundHalfAway (double value)
{
    if (std::isnan (value))
        return 0;

    constexpr auto limit = (double) std::numeric_limits<int>::max();
    // Clamping to the int range keeps the cast defined; 2.5 gives 3 and -2.5 gives -3.
    return (long long) std::round (std::clamp (value, -limit - 1.0, limit));
}

std::string withSuffix (const std::string& number, const std::string& suffix)
{
    return number + " " + suffix;
}

std::string cubicOrGainText (AudioParameterFloatKestrin::ValueTranslation translation, float v,
                             float minValue, float maxValue, const std::string& suffix)
{
    // Zero or below reads OFF before any log of zero could be taken.
    if (v <= 0.0f)
        return "OFF";

    // All three curves use the cube of v: at v = 0.5 it is 0.125, giving 12.5 for Cubic over
    // 0..100 and +0.0 for Gain18dB.
    const auto cube = (double) v * (double) v * (double) v;
    double value = 0.0;

    if (translation == AudioParameterFloatKestrin::Cubic)
        value = (double) minValue + (double) (maxValue - minValue) * cube;
    else if (translation == AudioParameterFloatKestrin::Gain10dB)
        value = 20.0 * std::log10 (cube * 3.162278);
    else
        value = 20.0 * std::log10 (cube * 8.0);

    return withSuffix (formatFixed (value, 1, Sign::always), suffix);
}

std::string frequencyText (float e, const std::string& suffix)
{
    if (e == 0.0f)
        return withSuffix ("0", suffix);
    // Below 0.3 the value is shown as the length of one period, e.g. 0.25 gives ShowDuration(4.0)
    // and reads 4 sec.
    if ((double) e < 0.3)
        return AudioParameterFloatKestrin::ShowDuration (1.0 / (double) e, 1);
    if (e < 3.0f)
        return withSuffix (formatFixed (e, 2), suffix);
    // Decimals shrink as the value grows: 2.5 reads 2.50, 25 reads 25.0 and 440 reads 440.
    if (e < 30.0f)
        return withSuffix (formatFixed (e, 1), suffix);
    if (e <= 1000.0f)
        return withSuffix (formatFixed (e, 0), suffix);

    const auto kilo = (double) (e / 1000.0f);
    // Above 1000 the value is shown in thousands with k before the suffix: 1500 reads 1.5 kHz and
    // 20000 reads 20 kHz.
    return formatFixed (kilo, e <= 19000.0f ? 1 : 0) + " k" + suffix;
}

std::string exponentialText (float e, const std::string& suffix)
{
    if (e == 0.0f)
        return withSuffix ("0", suffix);

    return withSuffix (formatFixed (e, e < 3.0f ? 2 : (e < 30.0f ? 1 : 0)), suffix);
}

std::string bipolarText (float v, float minValue, float maxValue, const std::string& suffix)
{
    const auto x = minValue + v * (maxValue - minValue);

    // Narrow ranges keep one decimal, e.g. -1..1 at 0.75 reads +0.5; values near zero read a
    // padded 0.0 without a sign.
    if (maxValue - minValue < 11.0f)
        return std::abs (x) < 0.1f ? "  0.0 " + suffix
                                   : withSuffix (formatFixed (x, 1, Sign::always), suffix);

    // Wide ranges round to whole numbers, so -50..50 at 0.5 reads a padded 0.
    const auto rounded = roundHalfAway ((double) x);
    return rounded != 0 ? withSuffix (formatInt (rounded, Sign::always), suffix) : "  0 " + suffix;
}

std::string ratioText (float v, float minValue, float maxValue, const std::string& suffix)
{
    const auto r0 = minValue != 0.0f ? 1.0 / (double) minValue : 0.0;
    const auto r1 = maxValue != 0.0f ? 1.0 / (double) maxValue : 0.0;
    // Interpolates the reciprocals along sqrt(v): for 1..20 at v = 0.25, d = 1 - 0.95 * 0.5 =
    // 0.525 and the text is 1.9:1, with the suffix joined without a space.
    const auto d = (r1 - r0) * std::sqrt ((double) v) + r0;

    if (d == 0.0)
        return formatFixed (0.0, 1) + suffix;

    const auto ratio = 1.0 / d;
    return formatFixed (ratio, ratio >= 10.0 ? 0 : 1) + suffix;
}

std::string linearText (bool integer, float v, float minValue, float maxValue, const std::string& suffix)
{
    // A bare 0..1 range shows v itself with one decimal.
    if (minValue == 0.0f && maxValue == 1.0f)
        return withSuffix (formatFixed (v, 1), suffix);

    const auto x = minValue + v * (maxValue - minValue);
    // Decimals follow maxValue: above 29 none, above 2.9 one, otherwise two; a negative minimum
    // adds a sign, so -12..12 at 0.75 reads +6.0.
    const auto decimals = (integer || maxValue > 29.0f) ? 0 : (maxValue > 2.9f ? 1 : 2);
    const auto sign = minValue < 0.0f ? Sign::always : Sign::onlyNegative;
    return withSuffix (formatFixed (x, decimals, sign), suffix);
}
} // namespace

std::string AudioParameterFloatKestrin::GetValueAsText (float v) const
{
    // The suffix is limited before use and the whole text after, so no branch can exceed 49 bytes.
    const auto suffix = limitBytes (textValueSuffix.toStdString(), maxSuffixBytes);
    std::string text;

    switch (translation)
    {
    case Percent:
        // 0.456 reads 46 %.
        text = withSuffix (formatInt (roundHalfAway ((double) v * 100.0)), suffix);
        break;
    case Cubic:
    case Gain10dB:
    case Gain18dB:
        text = cubicOrGainText (translation, v, minValue, maxValue, suffix);
        break;
    case Frequency:
        text = frequencyText (ScaleNormalizedValue (v), suffix);
        break;
    case Exponential:
        text = exponentialText (ScaleNormalizedValue (v), suffix);
        break;
    case PlusMinus15:
        text = withSuffix (formatFixed (v * 15.0f, 1, Sign::always), suffix);
        break;
    case Octaves:
        // v = 0.5 gives 0.25 * 4.9 + 0.1 = 1.325, read as 1.3 oct.
        text = withSuffix (formatFixed ((v * v) * 4.9f + 0.1f, 1), suffix);
        break;
    case Bipolar:
        text = bipolarText (v, minValue, maxValue, suffix);
        break;
    case Ratio:
        text = ratioText (v, minValue, maxValue, suffix);
        break;

    case Mode:
    {
        // Returns before the length limit; an index outside the names gives empty text.
        if (modeNames.empty())
            return "Modes not set!";

        const auto mode = GetMode (v);
        text = (mode >= 0 && (size_t) mode < modeNames.size()) ? modeNames[(size_t) mode] : std::string();
        break;
    }

    case Duration:
    {
        // Seconds interpolate in the log domain between minValue and maxValue, shown with one
        // unit.
        const auto seconds = std::exp (v * (std::log (maxValue) - std::log (minValue)) + std::log (minValue));
        text = seconds <= 0.0f ? withSuffix ("0", suffix) : ShowDuration ((double) seconds, 1);
        break;
    }

    case Linear:
    case LinearInteger:
    default:
        text = linearText (translation == LinearInteger, v, minValue, maxValue, suffix);
        break;
    }

    return limitBytes (std::move (text), maxTextBytes);
}

std::string AudioParameterFloatKestrin::ShowDuration (double seconds, unsigned int maxParts)
{
    struct Unit
    {
        double seconds;
        const char* singular;
        const char* plural;
    };

    static constexpr Unit units[] = {
        { 31536000.0, " year", " years" }, { 2592000.0, " month", " months" }, { 86400.0, " day", " days" },
        { 3600.0, " hour", " hours" },     { 60.0, " minute", " minutes" },    { 1.0, " sec", " sec" },
        { 0.001, " ms", " ms" },           { 0.000001, " micros", " micros" },
    };

    std::vector<std::string> parts;
    auto remainder = seconds;

    for (const auto& unit : units)
    {
        // Greedy split from years down: 3725 seconds gives 1 hour, then 2 minutes with 5 left,
        // then 5 sec, 0 ms and 0 micros.
        const auto count = std::floor (remainder / unit.seconds);
        remainder -= count * unit.seconds;

        // Only leading zero units are skipped; once a part is added every smaller unit is added,
        // zeros included.
        if (count == 0.0 && parts.empty())
            continue;

        const auto whole = roundHalfAway (count);
        parts.push_back (formatInt (whole) + (whole == 1 ? unit.singular : unit.plural));
    }

    // Joins the first maxParts parts with commas and an "and" before the last: 3725 with two parts
    // reads 1 hour and 2 minutes. A value below one microsecond gives empty text.
    const auto shown = std::min ((size_t) maxParts, parts.size());
    std::string text;

    for (size_t i = 0; i < shown; ++i)
    {
        if (i > 0)
            text += (i == shown - 1) ? " and " : ", ";

        text += parts[i];
    }

    return text;
}
} // namespace juce
