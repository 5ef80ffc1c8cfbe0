// Tempo-locked movement as a DAW drives it: the transport advances with every block.
#include "HostEnvironment.h"

#include <cmath>
#include <random>

using namespace kestrin::test;
using kestrin::host::ScriptedPlayHead;

namespace
{
constexpr double rate = 48000.0;
constexpr int quarterNote = 24000; // at 120 bpm

float rms (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    return buffer.getRMSLevel (0, start, length);
}

void setParameter (juce::AudioPluginInstance& plugin, int index, float value)
{
    plugin.getParameters()[index]->setValueNotifyingHost (value);
}
} // namespace

TEST (HostModulation, StepsweepOpensTheHighpassOnItsBeats)
{
    auto plugin = loadBuiltPlugin (rate, 480);
    ASSERT_NE (plugin, nullptr);
    setParameter (*plugin, 35, 1.0f); // "SEQ 1 > HP freq" at +100
    plugin->prepareToPlay (rate, 480);

    auto head = ScriptedPlayHead::Playing (0.0, 120.0);
    plugin->setPlayHead (&head);
    const auto output = render (
        *plugin, &head, 4 * quarterNote, 480, rate,
        [] (int n) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 200.0 * n / rate); });

    // Step 1 is open in the first half of every quarter note: the highpass then sits at
    // 20 kHz and silences the tone; in the second half it falls back to 20 Hz.
    for (int beat = 1; beat < 4; ++beat)
    {
        const auto start = beat * quarterNote;
        EXPECT_LT (rms (output, start + quarterNote / 10, quarterNote / 4), 0.01f) << "beat " << beat;
        EXPECT_NEAR (rms (output, start + 6 * quarterNote / 10, quarterNote / 4), 0.707f, 0.02f)
            << "beat " << beat;
    }
}

TEST (HostModulation, TempoLockedLfoSweepsWithItsBarLength)
{
    auto plugin = loadBuiltPlugin (rate, 512);
    ASSERT_NE (plugin, nullptr);
    setParameter (*plugin, 3, 0.5f);         // lowpass in the middle of its range
    setParameter (*plugin, 13, 3.0f / 9.0f); // LFO 1 sync: Tempo
    setParameter (*plugin, 9, 6.0f / 16.0f); // LFO 1 length: 1 bar = 2 s at 120 bpm
    setParameter (*plugin, 15, 1.0f);        // LFO 1 > LP freq at +100
    plugin->prepareToPlay (rate, 512);

    auto head = ScriptedPlayHead::Playing (0.0, 120.0);
    plugin->setPlayHead (&head);
    const auto seconds = 7;
    const auto output = render (
        *plugin, &head, seconds * (int) rate, 512, rate,
        [] (int n) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * n / rate); });

    // The level envelope repeats every bar and differs half a bar later.
    const auto window = (int) rate / 50;
    const auto period = 2 * (int) rate;
    float largestRepeatError = 0.0f, largestHalfBarChange = 0.0f;

    for (int start = (int) rate; start + period + window < seconds * (int) rate; start += window)
    {
        const auto now = rms (output, start, window);
        largestRepeatError =
            std::max (largestRepeatError, std::abs (rms (output, start + period, window) - now));
        largestHalfBarChange =
            std::max (largestHalfBarChange, std::abs (rms (output, start + period / 2, window) - now));
    }

    EXPECT_LT (largestRepeatError, 0.02f);
    EXPECT_GT (largestHalfBarChange, 0.5f);
}
