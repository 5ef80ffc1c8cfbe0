/*
 * Turns the tool's command-line words into a RenderOptions, checking each value's form and range
 * but not the files or the plug-in. ParseArguments walks a juce::ArgumentList and takes the one
 * word that is not an option as the input file. It looks each option up in optionTable by its long
 * or short name. An option that takes a value gets it from "--name=value" or from the next word,
 * and the row's lambda parses that text into the options through number, numberIn, wholeNumberIn
 * and the other helpers. Every malformed word throws a usage RenderError, and --help, --list and
 * --list-presets skip the final checks.
 */
#include "RenderOptions.h"

#include "RenderError.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace kestrin::render
{
namespace
{
// Returned by DefaultSampleRate; RenderOptions::sampleRate itself stays empty unless --rate is
// given.
constexpr double defaultSampleRate = 48000.0;

// strtod must use up the whole trimmed text, so "12abc" is refused while " 440 " gives 440. An
// empty text would pass the end test, because strtod leaves end on its terminating zero, so
// isEmpty catches it. isfinite refuses "inf" and "nan", which strtod accepts.
double number (const juce::String& text, const juce::String& option)
{
    const auto trimmed = text.trim();
    char* end = nullptr;
    const auto value = std::strtod (trimmed.toRawUTF8(), &end);

    if (trimmed.isEmpty() || end == nullptr || *end != '\0' || ! std::isfinite (value))
        throw usageError ((option + " needs a number, not '" + text + "'").toStdString());

    return value;
}

// Both bounds are inclusive: --length 0.001 passes and 0.0009 fails.
double numberIn (const juce::String& text, const juce::String& option, double minimum, double maximum)
{
    const auto value = number (text, option);

    if (value < minimum || value > maximum)
        throw usageError ((option + " " + text + " is out of range (" + juce::String (minimum) + " to " +
                           juce::String (maximum) + ")")
                              .toStdString());

    return value;
}

// The range is checked before wholeness, so for --block "0" reports the range and "2.5" reports a
// whole number. Texts such as "512.0" or "1e3" pass as 512 and 1000. Because the value lies within
// int bounds by then, the cast cannot overflow.
int wholeNumberIn (const juce::String& text, const juce::String& option, int minimum, int maximum)
{
    const auto value = numberIn (text, option, minimum, maximum);

    if (value != std::floor (value))
        throw usageError ((option + " needs a whole number, not '" + text + "'").toStdString());

    return (int) value;
}

// The comparison is case-sensitive, so "Sine" is refused.
Signal signalNamed (const juce::String& name)
{
    if (name == "noise")
        return Signal::noise;
    if (name == "saw")
        return Signal::saw;
    if (name == "sine")
        return Signal::sine;

    throw usageError (("--signal is noise, saw or sine, not '" + name + "'").toStdString());
}

void readTimeSignature (const juce::String& text, RenderOptions& options)
{
    const auto numerator = text.upToFirstOccurrenceOf ("/", false, false);
    const auto denominator = text.fromFirstOccurrenceOf ("/", false, false);

    // Without a '/', the numerator is the whole text and the denominator is empty. Checking here
    // gives the form message rather than a number error.
    if (! text.contains ("/"))
        throw usageError (("--time-sig is written like 7/8, not '" + text + "'").toStdString());

    // "7/8/2" fails here, because the denominator text is "8/2".
    options.numerator = wholeNumberIn (numerator, "--time-sig", 1, 64);
    options.denominator = wholeNumberIn (denominator, "--time-sig", 1, 64);

    // Within 1 to 64, this admits only 1, 2, 4, 8, 16, 32 and 64, so "7/6" is refused.
    if (! juce::isPowerOfTwo (options.denominator))
        throw usageError (
            ("--time-sig needs a note value of 1, 2, 4, 8, 16, 32 or 64, not '" + text + "'").toStdString());
}

// Splits at the first '=', so the value may hold more of them. The parts are trimmed and the value
// is unquoted, so `hp_mode="24 dB/oct"` gives hp_mode and 24 dB/oct. Nothing here checks that the
// parameter exists or that the value suits it.
ParameterSetting settingFrom (const juce::String& text)
{
    const auto parameter = text.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto value = text.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();

    if (! text.contains ("=") || parameter.isEmpty() || value.isEmpty())
        throw usageError (("--set is written ID=VALUE, not '" + text + "'").toStdString());

    return { parameter, value };
}

// One row of optionTable: its names, whether it takes a value, and how that value is stored.
struct Option
{
    const char* names; // as ArgumentList compares them: "--long|-s"
    // When true, ParseArguments finds a value word before calling apply. Otherwise apply receives
    // the option word itself and ignores it.
    bool takesValue;
    // Repeating an option overwrites the earlier value, except --set, which appends. A parse
    // helper may throw from inside apply.
    std::function<void (RenderOptions&, const juce::ArgumentList::Argument&)> apply;
};

using Arg = juce::ArgumentList::Argument;

// clang-format off
const Option optionTable[] = {
    { "--help|-h",    false, [] (RenderOptions& o, const Arg&)   { o.help = true; } },
    { "--quiet|-q",   false, [] (RenderOptions& o, const Arg&)   { o.quiet = true; } },
    { "--list",       false, [] (RenderOptions& o, const Arg&)   { o.list = true; } },
    { "--output|-o",  true,  [] (RenderOptions& o, const Arg& a) { o.output = a.resolveAsFile(); } },
    { "--plugin",     true,  [] (RenderOptions& o, const Arg& a) { o.plugin = a.resolveAsFile(); } },
    { "--list-presets", false, [] (RenderOptions& o, const Arg&) { o.listPresets = true; } },
    { "--preset",     true,  [] (RenderOptions& o, const Arg& a) { o.preset = a.text; } },
    { "--state",      true,  [] (RenderOptions& o, const Arg& a) { o.stateFile = a.resolveAsFile(); } },
    { "--set",        true,  [] (RenderOptions& o, const Arg& a) { o.settings.push_back (settingFrom (a.text)); } },
    { "--signal",     true,  [] (RenderOptions& o, const Arg& a) { o.signal = signalNamed (a.text); } },
    { "--freq",       true,  [] (RenderOptions& o, const Arg& a) { o.frequency = numberIn (a.text, "--freq", 1.0, 100000.0); } },
    { "--length",     true,  [] (RenderOptions& o, const Arg& a) { o.lengthSeconds = numberIn (a.text, "--length", 0.001, 3600.0); } },
    { "--rate",       true,  [] (RenderOptions& o, const Arg& a) { o.sampleRate = numberIn (a.text, "--rate", 8000.0, 384000.0); } },
    { "--bpm",        true,  [] (RenderOptions& o, const Arg& a) { o.bpm = numberIn (a.text, "--bpm", 1.0, 999.0); } },
    { "--time-sig",   true,  [] (RenderOptions& o, const Arg& a) { readTimeSignature (a.text, o); } },
    { "--start",      true,  [] (RenderOptions& o, const Arg& a) { o.startQuarterNotes = numberIn (a.text, "--start", 0.0, 1.0e7); } },
    { "--block",      true,  [] (RenderOptions& o, const Arg& a) { o.blockSize = wholeNumberIn (a.text, "--block", 1, 65536); } },
    { "--preroll",    true,  [] (RenderOptions& o, const Arg& a) { o.prerollSeconds = numberIn (a.text, "--preroll", 0.0, 60.0); } },
};
// clang-format on

const Option* optionFor (const Arg& argument)
{
    // Returns the first row in table order with a matching name. The names are split on '|' on
    // every call.
    for (const auto& option : optionTable)
    {
        for (const auto& name : juce::StringArray::fromTokens (option.names, "|", {}))
        {
            // isLongOption compares the text before any '=', so "--rate=44100" matches --rate.
            // Short names must equal the whole word, so "-q" matches but "-qh" does not.
            const auto matches =
                name.startsWith ("--") ? argument.isLongOption (name) : argument.text == name;
            if (matches)
                return &option;
        }
    }

    return nullptr;
}
} // namespace

double DefaultSampleRate()
{
    return defaultSampleRate;
}

RenderOptions ParseArguments (const juce::StringArray& arguments)
{
    const juce::ArgumentList list ("tavrelo-render", arguments);
    RenderOptions options;
    bool hasOutput = false;

    for (int i = 0; i < list.size(); ++i)
    {
        const auto argument = list[i];

        // A word that is not an option is the input file. A second such word is a usage error
        // rather than a replacement.
        if (! argument.isOption())
        {
            if (options.input.has_value())
                throw usageError (("one input file only; '" + argument.text + "' is a second").toStdString());

            // resolveAsFile resolves a relative path against the working directory.
            options.input = argument.resolveAsFile();
            continue;
        }

        const auto* option = optionFor (argument);
        if (option == nullptr)
            throw usageError (("unknown option '" + argument.text + "' (see --help)").toStdString());

        // This starts as the option word itself, so flags pass through unchanged.
        auto value = argument;
        if (option->takesValue)
        {
            // The next word is taken unless it is a long option, so "-o --quiet" fails with "needs
            // a value". "--start -1" takes "-1", which numberIn then rejects as out of range. The
            // pre-increment keeps the loop from reading the value again as an argument.
            if (argument.isLongOption() && argument.text.contains ("="))
                value.text = argument.getLongOptionValue();
            else if (i + 1 < list.size() && ! list[i + 1].isLongOption())
                value = list[++i];
            else
                throw usageError ((argument.text + " needs a value").toStdString());
        }

        option->apply (options, value);
        // output is a plain juce::File with no unset state, so this flag records whether -o or
        // --output appeared.
        hasOutput |= juce::String (option->names).startsWith ("--output");
    }

    // The informational modes return before the output check, so "--list" alone is accepted.
    if (options.help || options.list || options.listPresets)
        return options;

    if (! hasOutput)
        throw usageError ("no output file: give one with -o FILE.wav (see --help)");

    // Any --rate is refused alongside an input, even one equal to the file's rate.
    if (options.input.has_value() && options.sampleRate.has_value())
        throw usageError ("--rate is for generated signals; a file keeps its own rate");

    return options;
}

// The defaults and ranges in this text match those in RenderOptions and optionTable, and should
// change together with them.
juce::String UsageText()
{
    return R"(Usage: tavrelo-render [INPUT.wav|INPUT.aiff] -o OUTPUT.wav [options]

Renders audio through the Kestrin Tavrelo Filter VST3, loaded and driven as a DAW does:
the transport plays from --start at --bpm while the audio passes in blocks. Without an input
file a test signal is generated. The output is a stereo WAV file at the input's sample rate
and bit depth (32-bit float for generated signals); it appears only when the render succeeds.

Input and output:
  INPUT                  a WAV or AIFF file, mono or stereo
  -o, --output FILE      the WAV file to write (replaced only on success)
  --signal KIND          noise, saw or sine when there is no input (default noise, at -6 dBFS)
  --freq HZ              frequency of the saw or sine (default 440)
  --length SECONDS       length of the generated signal (default 5)
  --rate HZ              sample rate of the generated signal (default 48000)

Plug-in settings:
  --plugin PATH          the .vst3 bundle (default: ~/.vst3/Kestrin Tavrelo Filter.vst3 when
                         installed, else the one built with this program)
  --preset NAME          a factory preset (as --list-presets prints its name) or a
                         preset file, applied before --state and --set
  --state FILE           a saved setting: the chunk a host stores, or its <settings .../> XML
  --set ID=VALUE         one parameter, after the state; repeat as needed. ID is the
                         parameter's identifier (hp_freq, lfo1_mode, seq3_lpf ...) or its
                         name as hosts show it ("Highpass frequency"). VALUE is
                           a plain number from 0 to 1: the normalised value (hp_freq=0.3)
                           a number with the unit shown: hp_freq=800Hz, lp_freq=2.5kHz,
                             hp_reso=40%, lfo1_speed=4s
                           a signed number for values without a unit: lfo1T_lpf=-30
                           a text the parameter shows: hp_mode="24 dB/oct", lfo1_mode="1 bar"
                         Values in units are met as closely as the parameter's text shows.
  --list                 print every parameter with its identifier and value, then exit
  --list-presets         print the factory presets, each with its category and purpose

Transport:
  --bpm BPM              tempo (default 120)
  --time-sig N/D         time signature (default 4/4)
  --start QUARTERS       song position of the first sample, in quarter notes (default 0)
  --block SAMPLES        block size the plug-in is driven with (default 512)
  --preroll SECONDS      silence processed first with the transport stopped, so the filters'
                         glides from their defaults settle as in a DAW (default 0.5)

Other:
  -q, --quiet            no progress bar and no summary (the progress bar shows only
                         when standard error is a terminal)
  -h, --help             this text

Examples:
  tavrelo-render drums.wav -o drums-band.wav --set hp_freq=300Hz --set hp_mode="24 dB/oct" \
      --set lp_freq=3kHz --set lp_reso=40%
  tavrelo-render -o sweep.wav --signal noise --length 8 --bpm 128 \
      --set lfo1_sync=Tempo --set lfo1_mode="1 bar" --set lfo1T_lpf=-80 --set lp_freq=0.8
  tavrelo-render drums.wav -o drums-stepped.wav --state my-setting.xml --bpm 96 --time-sig 7/8

Exit status: 0 on success, 1 when the input, plug-in, state or a value fails, 2 for a
malformed command line.
)";
}
} // namespace kestrin::render
