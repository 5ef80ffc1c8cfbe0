/*
 * Renders audio through a VST3 plug-in into a WAV file, and lists the factory presets or the
 * plug-in's parameters. A Source supplies the input, either a WAV/AIFF file or a seeded sine, saw
 * or noise signal. ConfiguredPlugin loads the bundle, applies a preset chunk, then a state file,
 * then each --set value resolved through ParameterValues. Render first runs silent preroll blocks
 * with the scripted transport stopped, then starts it and streams the source block by block,
 * advancing the play head after each block. The output goes to a temporary file that replaces the
 * target only once finished. Problems are thrown as failure or usageError.
 */
#include "Render.h"

#include "ParameterValues.h"
#include "PluginHost.h"
#include "RenderError.h"
#include "StateFile.h"
#include "Vst3HostState.h"
#include "plugin/FactoryPresets.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>

#include <unistd.h>

namespace kestrin::render
{
namespace
{
constexpr float generatedPeak = 0.5f; // -6 dBFS, headroom for resonant peaks
// Used for generated input, and as the fallback when a file's bit depth is not one the WAV writer
// offers. The closing message labels 32 as float.
constexpr int generatedBits = 32;
// The progress bar appears only for renders longer than this many seconds of audio.
constexpr double progressAboveSeconds = 2.0;
constexpr int progressWidth = 40;

std::string quoted (const juce::File& file)
{
    return "'" + file.getFullPathName().toStdString() + "'";
}

// The audio that goes in: a file read block by block, or a generated signal.
class Source
{
public:
    virtual ~Source() = default;
    virtual void Read (juce::AudioBuffer<float>& block, juce::int64 position) = 0;

    double sampleRate = 0.0;
    juce::int64 length = 0;
    int bitsPerSample = generatedBits;
};

class FileSource final : public Source
{
public:
    // The checks run in order: existence, format, channel count, then length. An input's bit depth
    // is kept when the WAV writer lists it; otherwise the output is 32-bit.
    explicit FileSource (const juce::File& file)
    {
        if (! file.existsAsFile())
            throw failure ("input not found: " + quoted (file));

        formats.registerBasicFormats();
        reader.reset (formats.createReaderFor (file));

        if (reader == nullptr)
            throw failure ("cannot read " + quoted (file) + " as WAV or AIFF audio");

        if (reader->numChannels < 1 || reader->numChannels > 2)
            throw failure ("the input has " + std::to_string (reader->numChannels) +
                           " channels; the filter takes mono or stereo");

        if (reader->lengthInSamples <= 0)
            throw failure ("the input " + quoted (file) + " holds no audio");

        sampleRate = reader->sampleRate;
        length = reader->lengthInSamples;
        bitsPerSample = juce::WavAudioFormat().getPossibleBitDepths().contains ((int) reader->bitsPerSample)
                            ? (int) reader->bitsPerSample
                            : generatedBits;
    }

    // JUCE's reader copies a mono file into both channels of a stereo buffer.
    void Read (juce::AudioBuffer<float>& block, juce::int64 position) override
    {
        reader->read (&block, 0, block.getNumSamples(), position, true, true);
    }

private:
    juce::AudioFormatManager formats;
    std::unique_ptr<juce::AudioFormatReader> reader;
};

class GeneratedSource final : public Source
{
public:
    // The length is rounded from seconds. For example, 2.5 s at 48000 Hz gives 120000 samples.
    // Noise has no frequency, so only sine and saw are held below half the sample rate.
    explicit GeneratedSource (const RenderOptions& options)
        : signal (options.signal)
        , frequency (options.frequency)
    {
        sampleRate = options.sampleRate.value_or (DefaultSampleRate());
        length = (juce::int64) std::llround (options.lengthSeconds * sampleRate);

        if (signal != Signal::noise && frequency >= sampleRate / 2.0)
            throw usageError ("--freq must lie below half the sample rate");
    }

    // The same value goes to channels 0 and 1, which relies on Render's two-channel block.
    void Read (juce::AudioBuffer<float>& block, juce::int64 position) override
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto value = generatedPeak * next (position + i);
            block.setSample (0, i, value);
            block.setSample (1, i, value);
        }
    }

private:
    // The cycle count gives the phase. For the saw, with 1000 Hz at 48000 Hz and n = 12, cycles is
    // 0.25, giving 2 × 0.25 − 1 = −0.5. Noise ignores n and advances the seeded generator on each
    // call, so it depends on the order of the calls.
    float next (juce::int64 n)
    {
        const auto cycles = (double) n * frequency / sampleRate;

        switch (signal)
        {
        case Signal::sine:
            return (float) std::sin (juce::MathConstants<double>::twoPi * cycles);
        case Signal::saw:
            return (float) (2.0 * (cycles - std::floor (cycles)) - 1.0);
        case Signal::noise:
        default:
            return 2.0f * random.nextFloat() - 1.0f;
        }
    }

    Signal signal;
    double frequency;
    // Seeded, so that the same command renders the same file.
    juce::Random random{ 0x4b657374 };
};

std::unique_ptr<Source> sourceFor (const RenderOptions& options)
{
    // An input file, when given, takes precedence over any generated signal.
    if (options.input.has_value())
        return std::make_unique<FileSource> (*options.input);

    return std::make_unique<GeneratedSource> (options);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::File& bundle, double sampleRate,
                                                       int blockSize)
{
    // Existence is checked before the extension, so a missing bundle is reported as not found
    // rather than as the wrong type.
    if (! bundle.exists())
        throw failure ("plug-in not found: " + quoted (bundle));

    if (! bundle.hasFileExtension ("vst3"))
        throw failure ("not a VST3 bundle: " + quoted (bundle));

    juce::String error;
    auto plugin = host::LoadPlugin (bundle, sampleRate, blockSize, error);

    if (plugin == nullptr)
        throw failure ("the plug-in " + quoted (bundle) + " does not load: " + error.toStdString());

    return plugin;
}

// The string identifiers, read back from the names the plug-in saves its parameters under.
juce::StringArray savedIdentifiers (juce::AudioPluginInstance& plugin)
{
    // The identifiers are the attribute names of the settings element inside the plug-in's current
    // state. When SettingsInVst3HostState finds none, the list stays empty.
    juce::MemoryBlock state;
    plugin.getStateInformation (state);

    juce::StringArray identifiers;
    if (const auto settings = host::SettingsInVst3HostState (state))
        for (int i = 0; i < settings->getNumAttributes(); ++i)
            identifiers.add (settings->getAttributeName (i));

    return identifiers;
}

// Loads the plug-in and puts it in the setting asked for: first the state, then each --set.
struct ConfiguredPlugin
{
    ConfiguredPlugin (const RenderOptions& options, double sampleRate)
        : bundle (PluginBundle (options))
    {
        // Read before the plug-in loads: a bad file fails fast and names itself.
        std::optional<juce::MemoryBlock> presetChunk, chunk;
        if (options.preset.has_value())
            presetChunk = PresetChunk (*options.preset);
        if (options.stateFile.has_value())
            chunk = ReadStateFile (*options.stateFile);

        plugin = loadPlugin (bundle, sampleRate, options.blockSize);
        // ParameterValues keeps a reference to the plug-in, so it is built after the load. The
        // values member is declared after plugin, so it is destroyed first.
        values = std::make_unique<ParameterValues> (*plugin, savedIdentifiers (*plugin));

        // The preset chunk is applied before the state file, so the state file overrides it. The
        // --set values come after both and override either.
        for (const auto& setting : { presetChunk, chunk })
        {
            if (setting.has_value())
            {
                const auto wrapped = host::WrapForVst3Host (*setting);
                plugin->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
            }
        }

        for (const auto& setting : options.settings)
        {
            auto& parameter = values->Find (setting.parameter);
            parameter.setValueNotifyingHost (values->Resolve (parameter, setting.value));
        }
    }

    juce::File bundle;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<ParameterValues> values;
};

class ProgressBar
{
public:
    explicit ProgressBar (bool enabledIn)
        : enabled (enabledIn)
    {
    }

    // Output happens only when the whole percent changes. For example, 0.437 gives 43%, with 43 ×
    // 40 / 100 = 17 '#' and 23 '.'.
    void Show (double fraction)
    {
        const auto percent = juce::jlimit (0, 100, (int) (fraction * 100.0));
        if (! enabled || percent == shown)
            return;

        shown = percent;
        const auto filled = percent * progressWidth / 100;
        std::cerr << "\rrendering [" << std::string ((size_t) filled, '#')
                  << std::string ((size_t) (progressWidth - filled), '.') << "] " << percent << "%"
                  << std::flush;
    }

    void Finish()
    {
        // A newline is written only if a bar was drawn, so the following output starts on its own
        // line.
        if (enabled && shown >= 0)
            std::cerr << "\n";
    }

private:
    bool enabled;
    int shown = -1;
};

std::unique_ptr<juce::AudioFormatWriter> createWriter (const juce::File& file, const Source& source)
{
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        throw failure ("cannot write " + quoted (file));

    // The output always has two channels, matching the stereo block Render writes. If writer
    // creation fails, stream still owns the output stream and frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        stream.get(), source.sampleRate, 2, source.bitsPerSample, {}, 0));

    if (writer == nullptr)
        throw failure ("cannot write WAV audio at " + std::to_string (source.sampleRate) + " Hz");

    stream.release(); // the writer owns it now
    return writer;
}

void checkOutput (const juce::File& output)
{
    // Render calls this before opening the source or loading the plug-in, so a bad output path
    // fails first.
    if (! output.hasFileExtension ("wav"))
        throw usageError ("the output is a WAV file: name it .wav, not " + quoted (output));

    if (output.isDirectory())
        throw failure ("the output " + quoted (output) + " is a folder");

    if (! output.getParentDirectory().isDirectory())
        throw failure ("the output's folder does not exist: " + quoted (output.getParentDirectory()));
}
} // namespace

// An explicit --plugin wins. Otherwise the bundle installed in the user's ~/.vst3 is used when
// present, and the built bundle at KESTRIN_BUILT_VST3 when not.
juce::File PluginBundle (const RenderOptions& options)
{
    if (options.plugin.has_value())
        return *options.plugin;

    const auto installed = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                               .getChildFile (".vst3/Kestrin Tavrelo Filter.vst3");

    return installed.isDirectory() ? installed : juce::File (KESTRIN_BUILT_VST3);
}

void ListPresets()
{
    for (const auto& preset : FactoryPresets())
        std::cout << preset.name.paddedRight (' ', 20) << "  " << preset.category.paddedRight (' ', 10)
                  << "  " << preset.description << "\n";
}

void ListParameters (const RenderOptions& options)
{
    // The plug-in is configured as for a render, so the listed values reflect any state file,
    // preset and --set given.
    ConfiguredPlugin configured (options, options.sampleRate.value_or (DefaultSampleRate()));

    for (auto* parameter : configured.plugin->getParameters())
    {
        const auto identifier = configured.values->IdentifierOf (*parameter);
        std::cout << (identifier.isNotEmpty() ? identifier : juce::String ("-")).paddedRight (' ', 12) << "  "
                  << parameter->getName (1024).paddedRight (' ', 22) << "  "
                  << parameter->getCurrentValueAsText().trim() << "\n";
    }
}

void Render (const RenderOptions& options)
{
    checkOutput (options.output);
    auto source = sourceFor (options);
    ConfiguredPlugin configured (options, source->sampleRate);
    auto& plugin = *configured.plugin;

    // The tempo, time signature and start position are fixed for the whole render. The transport
    // starts stopped for the preroll.
    host::ScriptedPlayHead head;
    head.position.setBpm (options.bpm);
    head.position.setTimeSignature (
        juce::AudioPlayHead::TimeSignature{ options.numerator, options.denominator });
    head.position.setPpqPosition (options.startQuarterNotes);
    head.position.setTimeInSamples (0);
    head.position.setIsPlaying (false);

    plugin.setPlayHead (&head);
    plugin.setNonRealtime (true);
    plugin.prepareToPlay (source->sampleRate, options.blockSize);

    juce::AudioBuffer<float> block (2, options.blockSize);
    juce::MidiBuffer midi;

    // Silence with the transport stopped, as a DAW runs its plug-ins before play is pressed.
    const auto preroll = (juce::int64) std::llround (options.prerollSeconds * source->sampleRate);
    // The last preroll block is shortened. For example, 0.5 s at 48000 Hz with 512-sample blocks
    // is 24000 samples: 46 full blocks and one of 448. The head is not advanced here, so playback
    // starts at the requested quarter-note position and sample 0.
    for (juce::int64 done = 0; done < preroll; done += block.getNumSamples())
    {
        block.setSize (2, (int) std::min<juce::int64> (options.blockSize, preroll - done), false, false,
                       true);
        block.clear();
        plugin.processBlock (block, midi);
        // Anything the plug-in left in the MIDI buffer is cleared, so it is not handed back on the
        // next block.
        midi.clear();
    }

    head.position.setIsPlaying (true);

    // Written beside the output and moved over it only once complete.
    juce::TemporaryFile temporary (options.output);
    auto writer = createWriter (temporary.getFile(), *source);
    // Carriage-return frames only make sense on a terminal; in a log or a pipe they would pile
    // up as one long line.
    ProgressBar progress (! options.quiet && isatty (STDERR_FILENO) == 1 &&
                          (double) source->length / source->sampleRate > progressAboveSeconds);

    for (juce::int64 position = 0; position < source->length; position += block.getNumSamples())
    {
        // The final block holds only the samples that remain. setSize keeps the buffer's memory
        // and its two channels.
        const auto count = (int) std::min<juce::int64> (options.blockSize, source->length - position);
        block.setSize (2, count, false, false, true);
        source->Read (block, position);

        plugin.processBlock (block, midi);
        midi.clear();
        // The head advances after each block, so the next block sees its own start position.
        head.Advance (count, source->sampleRate);

        if (! writer->writeFromAudioSampleBuffer (block, 0, count))
            throw failure ("cannot write " + quoted (temporary.getFile()));

        progress.Show ((double) (position + count) / (double) source->length);
    }

    progress.Finish();
    plugin.releaseResources();
    plugin.setPlayHead (nullptr);
    // Destroying the writer finishes and closes the WAV file. This must happen before the
    // temporary file is moved over the output.
    writer.reset();

    if (! temporary.overwriteTargetFileWithTemporary())
        throw failure ("cannot move the rendered audio to " + quoted (options.output));

    // --quiet suppresses this summary as well as the progress bar.
    if (! options.quiet)
        std::cout << "Wrote " << options.output.getFullPathName() << " ("
                  << juce::String ((double) source->length / source->sampleRate, 2) << " s, "
                  << juce::String (source->sampleRate, 0) << " Hz, " << source->bitsPerSample << "-bit"
                  << (source->bitsPerSample == 32 ? " float" : "") << ") through "
                  << configured.bundle.getFullPathName() << "\n";
}
} // namespace kestrin::render
