// The renderer as its users run it: a program with arguments, an exit status, a message and
// a WAV file, or no file at all.
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "TerminalRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
constexpr auto renderer = KESTRIN_RENDER_TOOL;
constexpr auto bundle = KESTRIN_VST3_BUNDLE;

struct Result
{
    int exitCode;
    juce::String output;
};

class RenderTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CTest runs these in parallel processes: a unique name keeps their folders apart.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tavrelo-render-test-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Runs the renderer on the built bundle; "@name" in an argument stands for a file in the
    // test's folder.
    juce::StringArray commandFor (const juce::StringArray& arguments, bool withBundle = true) const
    {
        juce::StringArray command{ renderer };
        for (auto& argument : arguments)
            command.add (argument.replace ("@", folder.getFullPathName() + "/"));

        if (withBundle)
            command.addArray ({ "--plugin", bundle });

        return command;
    }

    // Standard output and error read through pipes, as a script or a CI job runs it.
    Result run (juce::StringArray arguments, bool withBundle = true) const
    {
        const auto command = commandFor (arguments, withBundle);
        juce::ChildProcess process;
        if (! process.start (command))
            return { -1, "cannot start the renderer" };

        const auto output = process.readAllProcessOutput();
        // The pipes close a moment before the process is reaped; the exit code needs the latter.
        process.waitForProcessToFinish (60000);
        return { (int) process.getExitCode(), output };
    }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    std::unique_ptr<juce::AudioFormatReader> reader (const juce::String& name) const
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file (name)));
    }

    juce::AudioBuffer<float> audio (const juce::String& name) const
    {
        auto input = reader (name);
        if (input == nullptr)
        {
            ADD_FAILURE() << "no audio in " << name;
            return {};
        }

        juce::AudioBuffer<float> buffer ((int) input->numChannels, (int) input->lengthInSamples);
        input->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        return buffer;
    }

    void writeWav (const juce::String& name, int channels, double rate, int bits, int length,
                   juce::AudioFormat&& format = juce::WavAudioFormat()) const
    {
        juce::AudioBuffer<float> buffer (channels, length);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (c, i, 0.25f * (float) std::sin (0.05 * i * (c + 1)));

        auto stream = file (name).createOutputStream();
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream.get(), rate, (unsigned int) channels, bits, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, length);
    }

    juce::File folder;
};

float decibels (float rms, float reference)
{
    return 20.0f * std::log10 (rms / reference);
}
} // namespace

TEST_F (RenderTool, ErrorsAreOneLineAndLeaveTheOutputAlone)
{
    file ("noise.wav").replaceWithText ("not audio");
    file ("garbage.state").replaceWithText ("<other/>");
    // JUCE's parser would never return from this one.
    file ("endless.xml").replaceWithText ("<settings hp_freq=\"0.5\"><?x?>text</settings>");
    file ("empty.vst3").createDirectory();

    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        const char* message;
        bool withBundle = true;
    };

    const Case cases[] = {
        { { "-o", "@out.wav", "--bogus" }, 2, "unknown option '--bogus'" },
        { { "--length", "2" }, 2, "no output file" },
        { { "-o", "@out.wav", "--length" }, 2, "--length needs a value" },
        { { "-o", "@out.wav", "--bpm", "fast" }, 2, "--bpm needs a number, not 'fast'" },
        { { "-o", "@out.wav", "--time-sig", "7/6" }, 2, "note value" },
        { { "-o", "@out.wav", "--signal", "pink" }, 2, "--signal is noise, saw or sine" },
        { { "-o", "@out.wav", "--set", "hp_freq" }, 2, "--set is written ID=VALUE" },
        { { "@noise.wav", "-o", "@out.wav", "--rate", "44100" }, 2, "--rate is for generated signals" },
        { { "-o", "@out.aiff" }, 2, "name it .wav" },
        { { "@missing.wav", "-o", "@out.wav" }, 1, "input not found" },
        { { "@noise.wav", "-o", "@out.wav" }, 1, "as WAV or AIFF audio" },
        { { "-o", "@no/such/folder/out.wav" }, 1, "folder does not exist" },
        { { "-o", "@out.wav", "--set", "nosuch=0.5" }, 1, "unknown parameter 'nosuch'" },
        { { "-o", "@out.wav", "--set", "hp_freq=1.5" }, 1, "out of range for hp_freq" },
        { { "-o", "@out.wav", "--set", "hp_freq=30kHz" }, 1, "out of range for hp_freq (20.0 Hz to 20 kHz)" },
        { { "-o", "@out.wav", "--set", "hp_reso=120%" }, 1, "out of range for hp_reso (0 % to 100 %)" },
        { { "-o", "@out.wav", "--set", "hp_freq=loud" }, 1, "cannot read 'loud' as a value of hp_freq" },
        { { "-o", "@out.wav", "--set", "hp_mode=36 dB/oct" }, 1, "(one of: bypass, 6 dB/oct, 12 dB/oct" },
        { { "-o", "@out.wav", "--state", "@missing.state" }, 1, "state file not found" },
        { { "-o", "@out.wav", "--state", "@garbage.state" },
          1,
          "neither a saved chunk nor <settings .../> XML" },
        { { "-o", "@out.wav", "--state", "@endless.xml" },
          1,
          "neither a saved chunk nor <settings .../> XML" },
        { { "-o", "@out.wav", "--plugin", "@nothing.vst3" }, 1, "plug-in not found", false },
        { { "-o", "@out.wav", "--plugin", "@empty.vst3" }, 1, "does not load", false },
        { { "-o", "@out.wav", "--plugin", "@noise.wav" }, 1, "not a VST3 bundle", false },
    };

    for (const auto& c : cases)
    {
        const auto description = c.arguments.joinIntoString (" ");
        file ("out.wav").replaceWithText ("an earlier render");
        const auto filesBefore = folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories);

        const auto result = run (c.arguments, c.withBundle);

        EXPECT_EQ (result.exitCode, c.exitCode) << description << "\n" << result.output;

        // Debug builds of JUCE may print their version first; the error is the one last line.
        const auto lines = juce::StringArray::fromLines (result.output.trim());
        juce::StringArray errors;
        for (const auto& line : lines)
            if (line.startsWith ("tavrelo-render: "))
                errors.add (line);

        ASSERT_EQ (errors.size(), 1) << description << "\n" << result.output;
        EXPECT_TRUE (errors[0].contains (c.message)) << description << "\n" << result.output;
        EXPECT_EQ (lines[lines.size() - 1], errors[0]) << description;

        EXPECT_EQ (file ("out.wav").loadFileAsString(), "an earlier render") << description;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), filesBefore)
            << description;
    }
}

TEST_F (RenderTool, Help)
{
    const auto help = run ({ "--help" }, false);
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.contains ("Usage: tavrelo-render")) << help.output;
    EXPECT_TRUE (help.output.contains ("Examples:")) << help.output;
}

// The progress bar redraws itself with carriage returns, which only a terminal shows as one
// line: through a pipe or into a log only the summary is written.
TEST_F (RenderTool, ProgressOnlyOnATerminalAndSummaryUnlessQuiet)
{
    struct Case
    {
        const char* name;
        bool terminal;
        const char* seconds;
        bool quiet;
        bool progress, summary;
    };

    const Case cases[] = {
        { "terminal", true, "3", false, true, true },       { "pipe", false, "3", false, false, true },
        { "terminalQuiet", true, "3", true, false, false }, { "pipeQuiet", false, "3", true, false, false },
        { "terminalBrief", true, "1", false, false, true },
    };

    for (const auto& c : cases)
    {
        juce::StringArray arguments{ "-o", juce::String ("@") + c.name + ".wav", "--length", c.seconds };
        if (c.quiet)
            arguments.add ("--quiet");

        Result result{};

        if (c.terminal)
        {
            const auto onTerminal = kestrin::test::RunOnTerminal (commandFor (arguments));
            result = { onTerminal.exitCode, onTerminal.output };
        }
        else
        {
            result = run (arguments);
        }

        EXPECT_EQ (result.exitCode, 0) << c.name << ": " << result.output;
        EXPECT_EQ (result.output.contains ("\r"), c.progress) << c.name << ": " << result.output;
        EXPECT_EQ (result.output.contains ("] 100%"), c.progress) << c.name << ": " << result.output;
        EXPECT_EQ (
            result.output.contains ("Wrote " + file (juce::String (c.name) + ".wav").getFullPathName()),
            c.summary)
            << c.name << ": " << result.output;
    }
}

TEST_F (RenderTool, KeepsTheRateAndBitDepthOfItsInput)
{
    struct Case
    {
        const char* name;
        int channels;
        double rate;
        int bits;
    };

    const Case cases[] = {
        { "mono16.wav", 1, 44100.0, 16 },
        { "stereo24.wav", 2, 96000.0, 24 },
        { "float.wav", 2, 48000.0, 32 },
        { "mono24.aiff", 1, 22050.0, 24 },
    };

    for (const auto& c : cases)
    {
        if (juce::String (c.name).endsWith (".aiff"))
            writeWav (c.name, c.channels, c.rate, c.bits, 5000, juce::AiffAudioFormat());
        else
            writeWav (c.name, c.channels, c.rate, c.bits, 5000);

        const auto result = run ({ juce::String ("@") + c.name, "-o", "@out.wav", "--quiet" });
        ASSERT_EQ (result.exitCode, 0) << c.name << "\n" << result.output;

        const auto written = reader ("out.wav");
        ASSERT_NE (written, nullptr) << c.name;
        EXPECT_EQ (written->sampleRate, c.rate) << c.name;
        EXPECT_EQ ((int) written->bitsPerSample, c.bits) << c.name;
        EXPECT_EQ (written->usesFloatingPointData, c.bits == 32) << c.name;
        EXPECT_EQ (written->lengthInSamples, 5000) << c.name;
        EXPECT_EQ (written->numChannels, 2u) << c.name;
    }

    // Generated signals come out as 32-bit float at the rate asked for.
    ASSERT_EQ (run ({ "-o", "@generated.wav", "--rate", "88200", "--length", "0.5" }).exitCode, 0);
    const auto generated = reader ("generated.wav");
    ASSERT_NE (generated, nullptr);
    EXPECT_EQ (generated->sampleRate, 88200.0);
    EXPECT_EQ (generated->lengthInSamples, 44100);
    EXPECT_TRUE (generated->usesFloatingPointData);
}

TEST_F (RenderTool, HighpassLevelsFollowTheButterworthResponse)
{
    // A 24 dB/oct Butterworth highpass at 1 kHz: |H| = 1 / sqrt (1 + (fc / f)^8).
    const std::pair<double, float> levels[] = {
        { 250.0, -48.2f }, { 500.0, -24.1f }, { 1000.0, -3.0f }, { 2000.0, 0.0f }, { 4000.0, 0.0f },
    };

    for (const auto& [frequency, expected] : levels)
    {
        const auto name = "sine" + juce::String (frequency, 0) + ".wav";
        const auto result =
            run ({ "-o", "@" + name, "--signal", "sine", "--freq", juce::String (frequency), "--length", "1",
                   "--set", "hp_freq=1kHz", "--set", "hp_mode=24 dB/oct", "--quiet" });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto output = audio (name);
        const auto rms = output.getRMSLevel (0, 24000, 24000);
        EXPECT_NEAR (decibels (rms, 0.5f / std::sqrt (2.0f)), expected,
                     std::abs (expected) > 40.0f ? 1.0f : 0.3f)
            << frequency << " Hz";
        EXPECT_EQ (output.getRMSLevel (1, 24000, 24000), rms);
    }
}

TEST_F (RenderTool, StateFileRendersAsTheSameSettingsGivenOneByOne)
{
    // A tempo-locked LFO sweep and Stepsweep steps, so that the transport matters too.
    const std::pair<const char*, const char*> setting[] = {
        { "lp_freq", "0.6500" },   { "lp_reso", "0.3000" },   { "hp_freq", "0.2000" },
        { "lfo1_sync", "0.3333" }, { "lfo1_mode", "0.3750" }, { "lfo1T_lpf", "0.1000" },
        { "seq1_hpf", "0.8000" },  { "seq3_lpf", "0.3000" },  { "lp_mode", "0.3333" },
    };

    juce::XmlElement settings ("settings");
    juce::StringArray byParameter{ "-o", "@set.wav" };
    for (const auto& [id, value] : setting)
    {
        settings.setAttribute (id, value);
        byParameter.addArray ({ "--set", juce::String (id) + "=" + value });
    }

    // The XML as a file (also as an editor may save it, after a byte order mark and a blank
    // line), and the binary chunk a host stores.
    ASSERT_TRUE (settings.writeTo (file ("setting.xml")));
    const auto withMark = "\xEF\xBB\xBF\n" + settings.toString().toStdString();
    ASSERT_TRUE (file ("setting-bom.xml").replaceWithData (withMark.data(), withMark.size()));
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (settings, chunk);
    ASSERT_TRUE (file ("setting.state").replaceWithData (chunk.getData(), chunk.getSize()));

    const juce::StringArray transport{ "--length", "4",       "--bpm", "140",    "--time-sig",
                                       "7/8",      "--start", "3",     "--quiet" };
    byParameter.addArray (transport);
    ASSERT_EQ (run (byParameter).exitCode, 0);
    const auto expected = audio ("set.wav");

    for (const auto* state : { "setting.xml", "setting-bom.xml", "setting.state" })
    {
        juce::StringArray arguments{ "-o", "@from-state.wav", "--state", juce::String ("@") + state };
        arguments.addArray (transport);
        const auto result = run (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto rendered = audio ("from-state.wav");
        ASSERT_EQ (rendered.getNumSamples(), expected.getNumSamples());

        float largest = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                largest =
                    std::max (largest, std::abs (rendered.getSample (c, i) - expected.getSample (c, i)));

        EXPECT_EQ (largest, 0.0f) << state;
    }

    // The setting is heard: the sweep moves the level from window to window.
    float quietest = 1.0f, loudest = 0.0f;
    for (int start = 0; start + 4800 <= expected.getNumSamples(); start += 4800)
    {
        quietest = std::min (quietest, expected.getRMSLevel (0, start, 4800));
        loudest = std::max (loudest, expected.getRMSLevel (0, start, 4800));
    }
    EXPECT_GT (loudest, 2.0f * quietest);
}

TEST_F (RenderTool, PresetsAreListedAndAppliedBeforeStateAndSettings)
{
    const auto listed = run ({ "--list-presets" }, false);
    ASSERT_EQ (listed.exitCode, 0) << listed.output;
    EXPECT_GE (juce::StringArray::fromLines (listed.output.trim()).size(), 24);
    EXPECT_TRUE (listed.output.contains ("Telephone"));

    // The factory preset by name, its file, and the preset under a later --state and --set.
    const auto parameters = [this] (juce::StringArray arguments)
    {
        arguments.add ("--list");
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        std::map<juce::String, juce::String> values;
        for (const auto& line : juce::StringArray::fromLines (result.output))
            values[line.upToFirstOccurrenceOf (" ", false, false)] =
                line.fromLastOccurrenceOf ("  ", false, false);
        return values;
    };

    const auto telephone = parameters ({ "--preset", "Telephone" });
    EXPECT_EQ (telephone.at ("hp_mode"), "24 dB/oct");
    EXPECT_EQ (telephone.at ("lp_freq"), "3.0 kHz");

    const auto fromFile = parameters ({ "--preset", KESTRIN_PRESETS_DIR "/Bands/Telephone.xml" });
    EXPECT_EQ (fromFile, telephone);

    juce::XmlElement state ("settings");
    state.setAttribute ("lp_freq", "1.0000");
    ASSERT_TRUE (state.writeTo (file ("open.xml")));
    const auto layered =
        parameters ({ "--preset", "Telephone", "--state", "@open.xml", "--set", "hp_mode=bypass" });
    EXPECT_EQ (layered.at ("lp_freq"), "20 kHz");
    EXPECT_EQ (layered.at ("hp_mode"), "bypass");
    EXPECT_EQ (layered.at ("lp_mode"), "24 dB/oct");

    const auto unknown = run ({ "-o", "@x.wav", "--preset", "No Such Preset" });
    EXPECT_EQ (unknown.exitCode, 1);
    EXPECT_TRUE (unknown.output.contains ("--list-presets")) << unknown.output;
    EXPECT_FALSE (file ("x.wav").exists());
}
