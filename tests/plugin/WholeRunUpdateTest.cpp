// While an LFO is routed, a run's updates are made in one call; they must be the very updates
// made frame by frame, sample for sample, whichever LFO settings, transport and automation the
// runs meet, including runs the one call leaves to the frame-by-frame update.
#include "ProcessorFixture.h"

#include <random>
#include <utility>
#include <vector>

using kestrin::host::ScriptedPlayHead;
using kestrin::test::ProcessorFixture;

namespace
{
using Setting = std::pair<const char*, float>;

struct Scenario
{
    const char* name;
    std::vector<Setting> settings;
    int blockSize;
    // Each entry is applied from the input callback when it is asked for that sample index; with
    // blocks of 256, sample 7000 falls in the block that covers samples 6912 to 7167.
    std::vector<std::pair<int, Setting>> automation; // at the block that starts past the sample
    // Expected result of PreCalculateRun (0, framesPerRun) once the render has finished, so it
    // reflects the final settings after automation; false marks the scenario that the one call
    // declines.
    bool takesWholeRuns;                             // at the end
};

// Renders 20000 samples of seeded noise through a freshly prepared processor, so that two
// processors given the same scenario see identical input, settings and automation.
juce::AudioBuffer<float> render (MainAudioProcessor& processor, const Scenario& scenario)
{
    ProcessorFixture::prepare (processor, scenario.blockSize);
    // Every LFO's generator gets the same seed in both processors, so random shapes draw the same
    // numbers and any difference in output comes from the update path alone.
    for (auto& state : processor.lfoStates)
        state->generator.seed (3);
    for (const auto& [id, value] : scenario.settings)
        ProcessorFixture::set (processor, id, value);

    // Fixed seeds make the input identical on every call, so that the two renders can be compared
    // sample for sample.
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> input (20000);
    for (auto& sample : input)
        sample = noise (random);

    // From the song's start, where the LFOs restart and the first runs take the frames one by one.
    auto head = ScriptedPlayHead::Playing (0.0, 123.0);
    return ProcessorFixture::run (processor, &head, (int) input.size(), scenario.blockSize,
                                  [&] (int n)
                                  {
                                      // The whole automation list is scanned on every sample;
                                      // every entry whose index matches is applied, in list order.
                                      for (const auto& [at, move] : scenario.automation)
                                          if (at == n)
                                              ProcessorFixture::set (processor, move.first, move.second);
                                      // n counts from zero across the whole render, so it indexes
                                      // the input directly.
                                      return input[(size_t) n];
                                  });
}
} // namespace

TEST (WholeRunUpdate, MakesTheUpdatesOfTheFrameByFrameOnes)
{
    // Block sizes include 97 and 333 as well as powers of two, so block edges land at many
    // different offsets.
    const Scenario scenarios[] = {
        { "free sine driven by a tempo-locked triangle, steps and resonance",
          { { "lfo1_shape", 0.0f },
            { "lfo1T_hpf", 0.7f },
            { "lfo1T_lpr", 0.3f },
            { "lfo2_sync", 3.0f / 9.0f },
            { "lfo2T_lpf", 0.8f },
            { "lfo2T_lfo1", 0.9f },
            { "lfo1T_lfo2", 0.2f },
            { "seq1_hpf", 0.8f },
            { "seq4_lpf", 0.3f },
            { "hp_reso", 0.6f },
            { "lp_reso", 0.6f },
            { "hp_mode", 4.0f / 9.0f } },
          256,
          { { 7000, { "lfo2_phase", 0.8f } } },
          true },
        { "wobbly random triangle and drunk saw driving each other, curved",
          { { "lfo1_sync", 1.0f / 9.0f },
            { "lfo1_shape", 4.0f / 29.0f },
            { "lfo1_curve", 0.8f },
            { "lfo1T_hpr", 0.9f },
            { "lfo2_sync", 2.0f / 9.0f },
            { "lfo2_shape", 2.0f / 29.0f },
            { "lfo2T_lpf", 0.1f },
            { "lfo1T_lfo2", 0.7f },
            { "lfo2T_lfo1", 0.3f } },
          97,
          { { 6014, { "lfo1_speed", 0.9f } }, { 12028, { "lfo2_sync", 1.0f / 9.0f } } },
          true },
        { "square on the ladder, its shape and routing moved by automation",
          { { "filtmode", 1.0f / 9.0f },
            { "lfo1_shape", 3.0f / 29.0f },
            { "lfo1T_lpf", 0.8f },
            { "lp_reso", 0.7f } },
          500,
          { { 5000, { "lfo1_shape", 5.0f / 29.0f } },
            { 9000, { "lfo1_shape", 1.0f / 29.0f } },
            { 13000, { "lfo1T_lpf", 0.5f } },
            { 16000, { "lfo1T_lpf", 0.2f } } },
          true },
        { "drunk triangle driving a free, curved saw",
          { { "lfo1_sync", 2.0f / 9.0f },
            { "lfo1T_hpf", 0.6f },
            { "lfo2_shape", 2.0f / 29.0f },
            { "lfo2_curve", 0.2f },
            { "lfo2T_lpf", 0.7f },
            { "lfo1T_lfo2", 0.8f } },
          128,
          { { 9000, { "lfo1T_lfo2", 0.3f } } },
          true },
        { "a Brownian walk, left to the frame-by-frame update",
          { { "lfo2_shape", 5.0f / 29.0f }, { "lfo2T_hpf", 0.9f } },
          333,
          {},
          false },
    };

    for (const auto& scenario : scenarios)
    {
        // Reference render: whole-run updates are switched off, so every update is made frame by
        // frame.
        MainAudioProcessor frameByFrame;
        frameByFrame.wholeRunUpdates = false;
        const auto expected = render (frameByFrame, scenario);

        MainAudioProcessor wholeRuns;
        // Left at its default setting; the final check of PreCalculateRun confirms which path this
        // processor took.
        const auto out = render (wholeRuns, scenario);

        // Exact float equality on both channels; ASSERT_EQ stops at the first mismatch, so the
        // message names the earliest differing sample.
        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < out.getNumSamples(); ++n)
                ASSERT_EQ (out.getSample (channel, n), expected.getSample (channel, n))
                    << scenario.name << ", channel " << channel << ", sample " << n;

        // So that the comparison is not between two frame-by-frame runs.
        EXPECT_EQ (wholeRuns.PreCalculateRun (0, MainAudioProcessor::framesPerRun), scenario.takesWholeRuns)
            << scenario.name;
    }
}
