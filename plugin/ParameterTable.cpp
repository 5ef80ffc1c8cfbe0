// The 55 host parameters. The identifiers, their order and the numbers of mode steps are
// what hosts and saved states know the plug-in by: never reorder or renumber them. The groups
// are labels for hosts' lists and lanes; each one covers neighbours in that order, so
// grouping changes no index.
#include "plugin/PluginProcessor.h"

namespace
{
using P = juce::AudioParameterFloatKestrin;

// Five slope names for modes that have 10 steps: the steps past the fifth name have no text. Both
// filters default to mode 2, "12 dB/oct", and index 0 is "bypass".
const std::vector<std::string> slopeNames{ "bypass", "6 dB/oct", "12 dB/oct", "24 dB/oct", "48 dB/oct" };
// Six shapes spread over 30 steps; the LFOs start at mode 1, "Triangle".
const std::vector<std::string> shapeNames{ "Sine", "Triangle", "Saw", "Square", "Random tri", "Brownian" };
// Four sync types over 10 steps; mode 0, "Time", is the default.
const std::vector<std::string> syncNames{ "Time", "Wobbly", "Drunk", "Tempo" };
const std::vector<std::string> offsetUnitNames{ "Bars", "Seconds" };
const std::vector<std::string> filterModeNames{ "Butterworth", "Grunge Ladder" };

// One choice of the LFO mode list: the text hosts show and the length in quarter notes. The table
// counts four quarter notes to a bar, so "1 bar" is 4 and "1/16 bar" is 0.25.
struct TempoLength
{
    const char* name;
    float quarterNotes;
};

// Mode 9 is 1.5 quarter notes, between "1/2 bar" and "1/4 bar": three eighths of a bar.
const TempoLength tempoLengthTable[] = {
    { "16 bars", 64.0f },   { "8 bars", 32.0f },         { "4 bars", 16.0f },   { "3 bars", 12.0f },
    { "2 bars", 8.0f },     { "1.5 bars", 6.0f },        { "1 bar", 4.0f },     { "3/4 bar", 3.0f },
    { "1/2 bar", 2.0f },    { "3/8 bar", 1.5f },         { "1/4 bar", 1.0f },   { "1/6 bar", 2.0f / 3.0f },
    { "1/8 bar", 0.5f },    { "1/12 bar", 1.0f / 3.0f }, { "1/16 bar", 0.25f }, { "1/24 bar", 1.0f / 6.0f },
    { "1/32 bar", 0.125f },
};

// Joins the three parts into one string, e.g. ("lfo", 2, "_speed") gives "lfo2_speed" and ("LFO ",
// 2, " speed") gives "LFO 2 speed".
juce::String numbered (const char* prefix, int number, const char* suffix)
{
    return juce::String (prefix) + juce::String (number) + suffix;
}
} // namespace

// The default is normalised, not in units: hp_freq's 0.0 is the bottom of 20 .. 20000 Hz and
// lp_freq's 1.0 the top. The framework owns the new parameter once addToTable has run; the
// returned pointer only lets the processor read it.
MainAudioProcessor::Parameter* MainAudioProcessor::addFloat (const juce::String& id, const juce::String& name,
                                                             Parameter::ValueTranslation translation,
                                                             float minimum, float maximum,
                                                             float normalisedDefault, const char* suffix)
{
    // The constructor takes the default before the translation, unlike this method's own argument
    // order.
    auto* parameter = new Parameter (id, name, minimum, maximum, normalisedDefault, translation, suffix);
    addToTable (parameter);
    return parameter;
}

// A mode parameter runs over 0 .. 1, and `steps` is how many modes that range is split into. This
// may be more than the number of names.
MainAudioProcessor::Parameter* MainAudioProcessor::addModes (const juce::String& id, const juce::String& name,
                                                             int defaultMode,
                                                             const std::vector<std::string>& names, int steps)
{
    auto* parameter = new Parameter (id, name, 0.0f, 1.0f, defaultMode, names, steps);
    // JUCE's LV2 client writes discrete parameters as enumerations labelled with their texts,
    // which LV2 hosts offer as lists; the steps without a name are dropped from the bundle's
    // data at build time (cmake/KestrinLv2Data.cmake). VST3 hosts keep the continuous values
    // their projects were made with.
    parameter->ShowModesAsSteps (wrapperType == wrapperType_LV2);
    addToTable (parameter);
    return parameter;
}

// Groups never nest: opening one first hands any group still open to the processor.
void MainAudioProcessor::beginGroup (const juce::String& id, const juce::String& name)
{
    endGroup();
    // "|" is the separator JUCE uses between the names of nested groups.
    openGroup = std::make_unique<juce::AudioProcessorParameterGroup> (id, name, "|");
}

// Moving the group hands it to the processor and leaves openGroup null. Later parameters then go
// to the top level, and a second call does nothing.
void MainAudioProcessor::endGroup()
{
    if (openGroup != nullptr)
        addParameterGroup (std::move (openGroup));
}

// Ownership passes here, to the open group if there is one, otherwise straight to the processor.
void MainAudioProcessor::addToTable (juce::AudioProcessorParameter* parameter)
{
    if (openGroup != nullptr)
        openGroup->addChild (std::unique_ptr<juce::AudioProcessorParameter> (parameter));
    else
        addParameter (parameter);
}

// The tempo tables are filled before any parameter is made, because each LFO mode parameter takes
// their names and their count.
void MainAudioProcessor::createParameters()
{
    for (const auto& length : tempoLengthTable)
    {
        tempoLengths.push_back (length.quarterNotes);
        tempoLengthNames.push_back (length.name);
    }

    // 17 lengths, so each LFO mode step stands for one row of tempoLengthTable.
    const auto tempoSteps = (int) tempoLengthNames.size();

    // clang-format off
    //                   id           display name             translation   min     max     default  suffix / modes
    beginGroup ("highpass", "Highpass");
    hpFreq   = addFloat ("hp_freq",  "Highpass frequency",    P::Frequency, 20.0f,  20000.0f, 0.0f,  "Hz");
    hpReso   = addFloat ("hp_reso",  "Highpass resonance",    P::Percent,   0.0f,   100.0f,   0.0f,  "%");
    hpMode   = addModes ("hp_mode",  "Highpass mode",         2, slopeNames, 10);
    beginGroup ("lowpass", "Lowpass");
    lpFreq   = addFloat ("lp_freq",  "Lowpass frequency",     P::Frequency, 20.0f,  20000.0f, 1.0f,  "Hz");
    lpReso   = addFloat ("lp_reso",  "Lowpass resonance",     P::Percent,   0.0f,   100.0f,   0.0f,  "%");
    lpMode   = addModes ("lp_mode",  "Lowpass mode",          2, slopeNames, 10);
    endGroup();
    // Added with addParameter directly and after endGroup, so Link belongs to no group. Its
    // identifier carries version hint 0.
    addParameter (linkFrequencies = new juce::AudioParameterBool ({ "link", 0 }, "Link frequencies", false));
    inertia  = addFloat ("inertia",  "Inertia",               P::Percent,   0.0f,   100.0f,   0.05f, "%");

    // Each pass makes one group of eleven parameters, e.g. id "lfo1" and name "LFO 1" for the
    // first pass.
    for (size_t i = 0; i < (size_t) numLfos; ++i)
    {
        const auto n = (int) i + 1;     // this LFO
        // With two LFOs, i = 0 gives m = 2 and i = 1 gives m = 1. The ids are "lfo1T_lfo2" and
        // "lfo2T_lfo1". readBlockSettings takes lfoToLfo[numLfos - 1 - i] as LFO i's drive, so
        // "lfo1T_lfo2" drives LFO 2.
        const auto m = numLfos - (int) i; // the other one
        const auto id = [n] (const char* field) { return numbered ("lfo", n, field); };
        const auto name = [n] (const char* field) { return numbered ("LFO ", n, field); };
        beginGroup (id (""), name (""));

        lfoSpeed[i]    = addFloat (id ("_speed"), name (" speed"),      P::Frequency, 0.2f,    20.0f,  0.5f, "Hz");
        lfoMode[i]     = addModes (id ("_mode"),  name (" mode"),       0, tempoLengthNames, tempoSteps);
        lfoPhase[i]    = addFloat (id ("_phase"), name (" phase"),      P::Bipolar,   -50.0f,  50.0f,  0.5f, "");
        lfoShape[i]    = addModes (id ("_shape"), name (" shape"),      1, shapeNames, 30);
        lfoCurve[i]    = addFloat (id ("_curve"), name (" curve"),      P::Bipolar,   -100.0f, 100.0f, 0.5f, "");
        lfoSyncType[i] = addModes (id ("_sync"),  name (" sync type"),  0, syncNames, 10);
        lfoToHpFreq[i] = addFloat (id ("T_hpf"),  name (" > HP freq"),  P::Bipolar,   -100.0f, 100.0f, 0.5f, "");
        lfoToLpFreq[i] = addFloat (id ("T_lpf"),  name (" > LP freq"),  P::Bipolar,   -100.0f, 100.0f, 0.5f, "");
        lfoToHpReso[i] = addFloat (id ("T_hpr"),  name (" > HP reso"),  P::Bipolar,   -100.0f, 100.0f, 0.5f, "");
        lfoToLpReso[i] = addFloat (id ("T_lpr"),  name (" > LP reso"),  P::Bipolar,   -100.0f, 100.0f, 0.5f, "");
        lfoToLfo[i]    = addFloat (numbered ("lfo", n, "T_lfo") + juce::String (m),
                                   name (" > LFO ") + juce::String (m),             P::Bipolar,   -100.0f, 100.0f, 0.5f, "");
        endGroup();
    }

    // Comes after the last LFO group has closed and before Stepsweep opens, so it belongs to no
    // group.
    filterMode     = addModes ("filtmode", "Filter mode",      0, filterModeNames, 10);
    beginGroup ("stepsweep", "Stepsweep");
    seqOffset      = addFloat ("seq_offs", "Sequencer offset", P::Bipolar, -1024.0f, 1024.0f, 0.5f, "");
    seqOffsetUnit  = addModes ("seq_unit", "Offset unit",      0, offsetUnitNames, 10);
    randomHpAmount = addFloat ("srnd_hpf", "HP random amount", P::Percent, 0.0f,     100.0f,   0.5f, "%");
    randomLpAmount = addFloat ("srnd_lpf", "LP random amount", P::Percent, 0.0f,     100.0f,   0.5f, "%");

    // Step numbers in the ids start at 1, e.g. "seq1_hpf" for k = 0.
    for (size_t k = 0; k < (size_t) numSteps; ++k)
    {
        const auto s = (int) k + 1;
        seqToHpFreq[k] = addFloat (numbered ("seq", s, "_hpf"), numbered ("SEQ ", s, " > HP freq"), P::Bipolar, -100.0f, 100.0f, 0.5f, "");
        seqToLpFreq[k] = addFloat (numbered ("seq", s, "_lpf"), numbered ("SEQ ", s, " > LP freq"), P::Bipolar, -100.0f, 100.0f, 0.5f, "");
    }
    endGroup();
    // clang-format on
}
