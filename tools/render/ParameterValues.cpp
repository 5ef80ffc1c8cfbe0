#include "ParameterValues.h"

#include "HostedParameter.h"
#include "RenderError.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace kestrin::render
{
namespace
{
// Steps over the normalised range when looking for texts: every mode and nearly every number
// shows over several of them; a number missed between two steps only loses one point of the
// number line below.
constexpr int searchSteps = 8000;
constexpr int maxChoicesListed = 24;

juce::String key (const juce::String& text)
{
    return text.removeCharacters (" \t").toLowerCase();
}

// A stretch of the normalised range over which the parameter shows one text.
struct Run
{
    double from;
    double to;
    juce::String text;

    // Where a value asking for this text lands: the middle, or the end of the range when the
    // text reaches it, so that "20 kHz" or "0 %" mean the very end.
    double target() const
    {
        if (from <= 0.0)
            return 0.0;
        if (to >= 1.0)
            return 1.0;
        return (from + to) / 2.0;
    }
};

std::vector<Run> runsOf (const juce::AudioProcessorParameter& parameter)
{
    std::vector<Run> runs;

    for (int i = 0; i <= searchSteps; ++i)
    {
        const auto v = (double) i / (double) searchSteps;
        const auto text = parameter.getText ((float) v, 1024);

        if (runs.empty() || runs.back().text != text)
            runs.push_back ({ v, v, text });
        else
            runs.back().to = v;
    }

    return runs;
}

// A number with the unit it is shown in, frequencies in Hz: periods (shown for slow speeds)
// become frequencies and "k" multiplies by 1000.
struct Reading
{
    double value;
    juce::String unit;
};

std::optional<Reading> read (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto first = trimmed[0];

    if (! (juce::CharacterFunctions::isDigit (first) || first == '+' || first == '-' || first == '.'))
        return std::nullopt;

    const auto* start = trimmed.toRawUTF8();
    char* end = nullptr;
    const auto value = std::strtod (start, &end);

    if (end == start || ! std::isfinite (value))
        return std::nullopt;

    const auto unit = juce::String::fromUTF8 (end).trim().toLowerCase();

    if (unit == "khz")
        return Reading{ value * 1000.0, "hz" };

    const std::pair<const char*, double> periods[] = { { "ms", 0.001 },    { "s", 1.0 },
                                                       { "sec", 1.0 },     { "secs", 1.0 },
                                                       { "second", 1.0 },  { "seconds", 1.0 },
                                                       { "minute", 60.0 }, { "minutes", 60.0 } };
    for (const auto& [name, seconds] : periods)
        if (unit == name)
            return value > 0.0 ? std::optional<Reading> (Reading{ 1.0 / (value * seconds), "hz" })
                               : std::nullopt;

    return Reading{ value, unit };
}

bool isPlainNumber (const juce::String& text)
{
    return text.containsOnly ("0123456789.") && text.containsAnyOf ("0123456789") &&
           text.indexOfChar ('.') == text.lastIndexOfChar ('.');
}

// Points (normalised, value) through which the shown numbers rise or fall: the two ends, where
// the text is exact, and each change of text, where the value crosses the rounding threshold
// halfway between the two numbers shown. Changes of text are found to a few millionths.
std::vector<std::pair<double, double>> numberLine (const juce::AudioProcessorParameter& parameter,
                                                   const std::vector<Run>& runs, const juce::String& unit)
{
    std::vector<std::pair<double, double>> points;
    const auto matches = [&] (const std::optional<Reading>& reading)
    { return reading.has_value() && (unit.isEmpty() || reading->unit == unit); };

    for (size_t i = 0; i < runs.size(); ++i)
    {
        const auto reading = read (runs[i].text);
        if (! matches (reading))
            continue;

        if (i == 0)
            points.emplace_back (0.0, reading->value);

        if (i + 1 < runs.size())
        {
            const auto next = read (runs[i + 1].text);
            if (matches (next))
            {
                auto low = runs[i].to, high = runs[i + 1].from;
                for (int step = 0; step < 12; ++step)
                {
                    const auto middle = (low + high) / 2.0;
                    (parameter.getText ((float) middle, 1024) == runs[i].text ? low : high) = middle;
                }

                points.emplace_back ((low + high) / 2.0, (reading->value + next->value) / 2.0);
            }
        }
        else
        {
            points.emplace_back (1.0, reading->value);
        }
    }

    return points;
}

juce::String choicesOf (const std::vector<Run>& runs)
{
    juce::StringArray texts;
    for (const auto& run : runs)
        if (run.text.trim().isNotEmpty())
            texts.addIfNotAlreadyThere (run.text.trim());

    if (texts.size() > maxChoicesListed)
        return {};

    return " (one of: " + texts.joinIntoString (", ") + ")";
}
} // namespace

ParameterValues::ParameterValues (juce::AudioPluginInstance& pluginIn, juce::StringArray identifiersIn)
    : plugin (pluginIn)
    , identifiers (std::move (identifiersIn))
{
}

juce::String ParameterValues::IdentifierOf (const juce::AudioProcessorParameter& parameter) const
{
    for (const auto& identifier : identifiers)
        if (host::HasIdentifier (parameter, identifier))
            return identifier;

    return {};
}

juce::AudioProcessorParameter& ParameterValues::Find (const juce::String& name) const
{
    for (auto* parameter : plugin.getParameters())
    {
        const auto identifier = IdentifierOf (*parameter);
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameter);

        if ((identifier.isNotEmpty() && identifier == name) ||
            parameter->getName (1024).equalsIgnoreCase (name) ||
            (hosted != nullptr && hosted->getParameterID() == name))
            return *parameter;
    }

    throw failure (("unknown parameter '" + name + "' (--list shows them)").toStdString());
}

float ParameterValues::Resolve (const juce::AudioProcessorParameter& parameter,
                                const juce::String& text) const
{
    const auto name =
        IdentifierOf (parameter).isNotEmpty() ? IdentifierOf (parameter) : parameter.getName (1024);
    const auto asked = text.trim();

    if (isPlainNumber (asked))
    {
        const auto value = asked.getDoubleValue();
        if (value > 1.0)
            throw failure (
                ("value " + asked + " is out of range for " + name +
                 ": a plain number is a normalised value from 0 to 1; give a unit or a sign for others")
                    .toStdString());
        return (float) value;
    }

    const auto runs = runsOf (parameter);
    const auto choices = choicesOf (runs);
    const auto wanted = read (asked);
    const auto unreadable = [&]
    { return failure (("cannot read '" + asked + "' as a value of " + name + choices).toStdString()); };

    // A parameter with a short list of texts is a choice: only one of its texts will do.
    if (choices.isNotEmpty() || ! wanted.has_value())
    {
        for (const auto& run : runs)
        {
            const auto reading = read (run.text);
            const auto sameNumber = wanted.has_value() && reading.has_value() &&
                                    reading->unit == wanted->unit && reading->value == wanted->value;

            if (key (run.text) == key (asked) || sameNumber)
                return (float) run.target();
        }

        throw unreadable();
    }

    const auto points = numberLine (parameter, runs, wanted->unit);
    if (points.size() < 2)
        throw unreadable();

    for (size_t i = 1; i < points.size(); ++i)
    {
        const auto [v0, y0] = points[i - 1];
        const auto [v1, y1] = points[i];

        if (wanted->value == y0)
            return (float) v0;

        if ((wanted->value - y0) * (wanted->value - y1) <= 0.0)
            return (float) (v0 + (v1 - v0) * (wanted->value - y0) / (y1 - y0));
    }

    throw failure (("value " + asked + " is out of range for " + name + " (" +
                    parameter.getText (0.0f, 1024).trim() + " to " + parameter.getText (1.0f, 1024).trim() +
                    ")")
                       .toStdString());
}
} // namespace kestrin::render
