// The built bundle driven the way hostile or careless hosts drive it. Every output sample
// must stay finite and bounded, nothing may crash or hang, and afterwards a tone at the
// default settings must pass at unity again. Seeds are fixed so a failure repeats.
#include "HostEnvironment.h"

#include <cfloat>
#include <cmath>
#include <random>
#include <thread>

using namespace kestrin::test;
using kestrin::host::ScriptedPlayHead;

namespace
{
// Outputs beyond ±1000 count as a failure even when finite; processAndCheck and the audio thread
// of StateLoadsAndEditorWhileProcessing both test against it.
constexpr float saneBound = 1000.0f;
constexpr double pi = 3.14159265358979323846;

// Each test gets a freshly loaded instance prepared at 48 kHz with blocks of 512, and ends with
// expectUnityAfterwards, which puts that instance back to the state captured here.
class Torture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = loadBuiltPlugin (48000.0, 512);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 512);
        // Captured before any test touches a parameter; this is the state expectUnityAfterwards
        // reloads.
        plugin->getStateInformation (defaultState);
    }

    // Processes the buffer and checks every sample that comes back.
    void processAndCheck (juce::AudioBuffer<float>& buffer, const char* what)
    {
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto sample = buffer.getSample (c, i);
                // An ASSERT inside this helper returns from the helper alone: the first bad sample
                // ends the check of this block, and the calling test goes on with the failure
                // recorded.
                ASSERT_TRUE (std::isfinite (sample) && std::abs (sample) <= saneBound)
                    << what << ": sample " << i << " of channel " << c << " is " << sample;
            }
    }

    // Uniform noise in [-level, level] from the fixture's generator, so what each test gets
    // depends on how many draws came before it.
    void fillNoise (juce::AudioBuffer<float>& buffer, float level = 0.5f)
    {
        std::uniform_real_distribution<float> noise (-level, level);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, noise (random));
    }

    // Back to defaults at 48 kHz: a 1 kHz sine must come out at unity.
    void expectUnityAfterwards()
    {
        plugin->setPlayHead (nullptr);
        // A release and a fresh prepare at 48 kHz come before the state load, so any rate or block
        // size the test left behind is replaced.
        plugin->releaseResources();
        plugin->prepareToPlay (48000.0, 512);
        plugin->setStateInformation (defaultState.getData(), (int) defaultState.getSize());

        const auto output =
            render (*plugin, nullptr, 48000, 512, 48000.0,
                    [] (int n) { return (float) std::sin (2.0 * pi * 1000.0 * n / 48000.0); });

        // Only samples 24000 to 47999 are measured, so settling after the reload is past; the peak
        // there must be 1.0 within 0.02, roughly ±0.17 dB.
        EXPECT_NEAR (output.getMagnitude (0, 24000, 24000), 1.0f, 0.02f);
        EXPECT_NEAR (output.getMagnitude (1, 24000, 24000), 1.0f, 0.02f);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::MemoryBlock defaultState;
    std::mt19937 random{ 20261212 };
};
} // namespace

TEST_F (Torture, SampleRatesAndBlockSizes)
{
    // Rates from 8 kHz to 384 kHz, plus two that no host uses, one far below and one far above
    // that range.
    const double rates[] = { 8000,  11025,  22050,  44100,  48000,     88200,
                             96000, 176400, 192000, 384000, 1234.5678, 1234567.8 };
    // Zero and 16384, the size prepared below, are the extremes; 511, 512 and 513 straddle the
    // block size SetUp prepared.
    const int blockSizes[] = { 0, 1, 3, 17, 511, 512, 513, 4096, 16384 };
    std::uniform_int_distribution<int> randomBlock (0, 16384);

    // Modulation routed, so the control-rate update runs on every sample at every rate.
    for (const auto index : { 14, 15, 16, 17, 36, 41 })
        plugin->getParameters()[index]->setValueNotifyingHost (0.9f);

    for (size_t r = 0; r < std::size (rates); ++r)
    {
        // Only even rate indexes get a release first, so both a prepare after release and a
        // prepare on a running instance are exercised.
        if (r % 2 == 0)
            plugin->releaseResources();

        // A VST3 host must announce its largest block: JUCE's VST3 client copies each block
        // into buffers of that size before the plug-in sees it. Larger-than-prepared blocks
        // are covered against the processor itself in the frame tests.
        plugin->prepareToPlay (rates[r], 16384);

        for (const auto size : blockSizes)
        {
            juce::AudioBuffer<float> buffer (2, size);
            fillNoise (buffer);
            processAndCheck (buffer, "fixed block size");
        }

        for (int block = 0; block < 4; ++block)
        {
            juce::AudioBuffer<float> buffer (2, randomBlock (random));
            fillNoise (buffer);
            processAndCheck (buffer, "random block size");
        }
    }

    expectUnityAfterwards();
}

TEST_F (Torture, HostileInput)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN, both infinities, ±1e30, and values at the bottom of float's range: 1e-38 lies below
    // FLT_MIN and is subnormal, FLT_MIN and its negative are the smallest normals, 1e-27 is tiny
    // but normal.
    const float hostile[] = { nan, inf, -inf, 1.0e30f, -1.0e30f, 1.0e-38f, FLT_MIN, -FLT_MIN, 1.0e-27f };

    // Resonance and the ladder's drive make the filters as touchy as they get.
    for (const auto index : { 1, 4 })
        plugin->getParameters()[index]->setValueNotifyingHost (1.0f);

    // The hostile set and the impulse decay run at two settings of parameter 30; the second pass
    // starts from whatever state the first left.
    for (const auto mode : { 0.0f, 1.0f / 9.0f })
    {
        plugin->getParameters()[30]->setValueNotifyingHost (mode);

        for (const auto value : hostile)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            buffer.clear();
            // Every third sample gets the value, alternating channels through i % 2: sample 0 on
            // channel 0, 3 on channel 1, 6 on channel 0, with zeros between.
            for (int i = 0; i < 512; i += 3)
                buffer.setSample (i % 2, i, value);
            processAndCheck (buffer, "hostile samples");

            juce::AudioBuffer<float> constant (2, 512);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (constant.getWritePointer (c), value, 512);
            processAndCheck (constant, "constant hostile input");
        }

        // An impulse, then a long silence that must decay without denormal trouble.
        juce::AudioBuffer<float> impulse (2, 512);
        impulse.clear();
        impulse.setSample (0, 0, 1.0f);
        impulse.setSample (1, 0, -1.0f);
        processAndCheck (impulse, "impulse");

        // 400 blocks of 512, 204800 samples, a little over four seconds at 48 kHz for the filters
        // to decay through.
        for (int block = 0; block < 400; ++block)
        {
            juce::AudioBuffer<float> silence (2, 512);
            silence.clear();
            processAndCheck (silence, "silence after an impulse");
        }
    }

    expectUnityAfterwards();
}

TEST_F (Torture, TransportFuzz)
{
    plugin->getParameters()[13]->setValueNotifyingHost (3.0f / 9.0f);  // LFO 1 tempo-locked
    plugin->getParameters()[11]->setValueNotifyingHost (7.0f / 29.0f); // host-synced shape
    plugin->getParameters()[14]->setValueNotifyingHost (1.0f);
    plugin->getParameters()[35]->setValueNotifyingHost (1.0f);
    plugin->getParameters()[22]->setValueNotifyingHost (6.0f / 29.0f); // the other synced shape
    plugin->getParameters()[26]->setValueNotifyingHost (0.0f);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negatives, extremes, NaN and infinity among ordinary values; the signatures include a
    // zero denominator and a negative numerator.
    const double positions[] = { 0.0, 1.0e9, -3.25, 17.5, -1.0e12, nan, inf, 4.0 };
    const double tempi[] = { 120.0, 0.0, 1.0e12, nan, -90.0, inf, 1.0e-9, 300.0 };
    const int signatures[][2] = { { 4, 4 }, { 0, 0 }, { 7, 8 }, { -3, 4 }, { 3, 0 } };

    ScriptedPlayHead head;
    int step = 0;

    // 8 positions × 8 tempi give 64 blocks of 256 samples; step counts them and drives the
    // remaining fields.
    for (const auto ppq : positions)
        for (const auto bpm : tempi)
        {
            // Signature and availability share a five-step cycle, so the steps where available is
            // false (4, 9, 14 ...) always carry { 3, 0 }; playing runs on a three-step cycle
            // against them.
            const auto& signature = signatures[(size_t) step % std::size (signatures)];
            head.available = step % 5 != 4;
            head.position.setIsPlaying (step % 3 != 0);
            head.position.setPpqPosition (ppq);
            head.position.setBpm (bpm);
            head.position.setTimeSignature (juce::AudioPlayHead::TimeSignature{ signature[0], signature[1] });
            plugin->setPlayHead (&head);

            juce::AudioBuffer<float> buffer (2, 256);
            fillNoise (buffer);
            processAndCheck (buffer, "transport fuzz");
            ++step;
        }

    expectUnityAfterwards();
}

TEST_F (Torture, AutomationOfEveryParameterWithValuesOutOfRange)
{
    auto& parameters = plugin->getParameters();
    std::uniform_real_distribution<float> value (-0.5f, 1.5f);
    std::uniform_int_distribution<int> pick (0, 54);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    for (int block = 0; block < 300; ++block)
    {
        // Eight writes per block from the range -0.5 to 1.5, half of them outside 0..1; on blocks
        // 0, 10, 20 ... the eighth is NaN, 30 NaN writes in all.
        for (int change = 0; change < 8; ++change)
            parameters[pick (random)]->setValue (change == 7 && block % 10 == 0 ? nan : value (random));

        juce::AudioBuffer<float> buffer (2, 64);
        fillNoise (buffer, 2.0f);
        processAndCheck (buffer, "automation");
    }

    for (auto* parameter : parameters)
        parameter->setValue (parameter->getDefaultValue());

    expectUnityAfterwards();
}

TEST_F (Torture, StateLoadsAndEditorWhileProcessing)
{
    // Saved states of several settings, loaded from this thread while another processes.
    std::vector<juce::MemoryBlock> states{ defaultState };
    // The changes accumulate: the state saved after index 30 still has index 14 at 0.95, so the
    // five states differ step by step.
    for (const auto index : { 14, 30, 35, 2 })
    {
        plugin->getParameters()[index]->setValueNotifyingHost (0.95f);
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        states.push_back (state);
    }

    // Shared by both threads: running stops the audio loop, failed records a bad sample there, and
    // blocks counts processed blocks for the load loop.
    std::atomic<bool> running{ true }, failed{ false };
    std::atomic<int> blocks{ 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            std::mt19937 audioRandom (1);
            std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

            while (running)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 128; ++i)
                        buffer.setSample (c, i, noise (audioRandom));

                plugin->processBlock (buffer, midi);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 128; ++i)
                        if (! std::isfinite (buffer.getSample (c, i)) ||
                            std::abs (buffer.getSample (c, i)) > saneBound)
                            failed = true;
                ++blocks;
            }
        });

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());

    // At least 200 loads, and more until the audio thread has processed 100 blocks, so the loop
    // cannot end before processing has made progress.
    for (int load = 0; load < 200 || blocks < 100; ++load)
    {
        const auto& state = states[(size_t) load % states.size()];
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }

    // The audio thread is stopped and joined before the editor goes and before failed is read.
    running = false;
    audio.join();
    editor.reset();

    EXPECT_FALSE (failed.load());
    expectUnityAfterwards();
}
