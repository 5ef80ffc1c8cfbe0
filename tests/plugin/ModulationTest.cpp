/*
 * Tests the modulation sources and the control path behind them. It checks LFO outputs at fixed
 * phases and the curve bend, and the step modulator's gates and summed offsets at chosen song
 * positions. Through a processor fixture it checks the cutoff glide, when control updates run, the
 * sample-rate fallback, the step lift, tempo sync, the phase jump and the limit on cross-modulated
 * speed. The fixture tests set normalised parameters by id, run blocks of silence and then read
 * the processor's state directly.
 */
#include "ProcessorFixture.h"

#include "plugin/Lfo.h"
#include "plugin/StepModulator.h"

#include <cmath>

using kestrin::host::ScriptedPlayHead;
using kestrin::test::ProcessorFixture;

TEST (LfoShapes, OutputsOverThePhase)
{
    const struct
    {
        int shape;
        float phase;
        float expected;
    } cases[] = {
        { lfo::Triangle, 0.0f, -1.0f }, { lfo::Triangle, 0.25f, 0.0f }, { lfo::Triangle, 0.5f, 1.0f },
        { lfo::Sine, 0.25f, 1.0f },     { lfo::Saw, 0.0f, 1.0f },       { lfo::Saw, 0.75f, -0.5f },
        { lfo::Square, 0.25f, -1.0f },  { lfo::Square, 0.5f, 1.0f },    { lfo::RandomTriangle, 0.5f, 1.0f },
    };

    for (const auto& c : cases)
    {
        LfoState state;
        state.shape = c.shape;
        // All three phases are set, so a shape that reads phaseB or phaseC sees the same phase.
        state.phase = state.phaseB = state.phaseC = c.phase;
        // The triangle rises from -1 at phase 0 to 1 at 0.5; the saw falls from 1 at 0 to -0.5 at
        // 0.75, which is 2 per turn.
        EXPECT_NEAR (lfo::RawOutput (state), c.expected, 1.0e-6f) << "shape " << c.shape << " at " << c.phase;
    }

    // The slewed shapes report the slew and aim it at their target.
    LfoState brownian;
    brownian.shape = lfo::Brownian;
    brownian.walk = 0.5f;
    brownian.slewValue = 0.2f;
    EXPECT_EQ (lfo::RawOutput (brownian), 0.2f);
    EXPECT_EQ (brownian.slewTarget, 0.5f);
}

TEST (LfoShapes, CurveBendsTowardOneSide)
{
    // Curve 0.5 gives power 1, the unbent shape; curve 0 gives e^1.7, about 5.47.
    EXPECT_FLOAT_EQ (lfo::CurvePowerFor (0.5f), 1.0f);
    EXPECT_NEAR (lfo::CurvePowerFor (0.0f), std::exp (1.7f), 1.0e-4f);

    const auto meanOfCurvedSine = [] (float curve)
    {
        double sum = 0.0;
        for (int i = 0; i < 1000; ++i)
            sum += (double) lfo::ApplyCurve (std::sin (6.2831853f * (float) i / 1000.0f),
                                             lfo::CurvePowerFor (curve));
        return sum / 1000.0;
    };

    // An unbent sine averages zero over a full turn, and bending it to either end moves the mean
    // past ±0.5.
    EXPECT_NEAR (meanOfCurvedSine (0.5f), 0.0, 1.0e-3);
    EXPECT_GT (meanOfCurvedSine (1.0f), 0.5);  // +100: mostly near +1
    EXPECT_LT (meanOfCurvedSine (0.0f), -0.5); // -100: mostly near -1
}

TEST (StepModulator, GatesFollowTheSongPositionInBinary)
{
    // With every step at the centre 0.5, the gates can be read with no offsets in play.
    const std::array<float, 10> centre{ 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    const auto openAt = [&] (double ppq, double offset)
    { return StepModulator::Evaluate (ppq, offset, centre, centre).gates; };

    const std::array<bool, 10> allOpen{ true, true, true, true, true, true, true, true, true, true };
    // Position 0 opens all ten gates; at 1.5 quarter notes the first two close.
    EXPECT_EQ (openAt (0.0, 0.0), allOpen);

    const std::array<bool, 10> atOneAndAHalf{ false, false, true, true, true, true, true, true, true, true };
    EXPECT_EQ (openAt (1.5, 0.0), atOneAndAHalf);

    // An offset of 4 quarter notes is one bar of 4/4 later.
    EXPECT_EQ (openAt (1.5, 4.0), openAt (5.5, 0.0));

    // Gates 3 to 10 are open here, yet centred steps leave nothing active and the highpass sum at
    // 0.
    const auto idle = StepModulator::Evaluate (1.5, 0.0, centre, centre);
    EXPECT_FALSE (idle.active);
    EXPECT_EQ (idle.highpassSum, 0.0f);
}

TEST (StepModulator, SquaredOffsetsAddWhileOpenAndAreLimited)
{
    std::array<float, 10> hp{}, lp{};
    hp.fill (0.5f);
    lp.fill (0.5f);
    hp[0] = 1.0f;  // +5 while step 1 is open
    lp[2] = 0.25f; // -1.25 while step 3 is open

    const auto open = StepModulator::Evaluate (0.0, 0.0, hp, lp);
    EXPECT_TRUE (open.active);
    // Step 1's +5 comes out as 2, while step 3's -1.25 passes unchanged.
    EXPECT_EQ (open.highpassSum, 2.0f);
    EXPECT_FLOAT_EQ (open.lowpassSum, -1.25f);

    const auto stepOneClosed = StepModulator::Evaluate (0.5, 0.0, hp, lp);
    EXPECT_EQ (stepOneClosed.highpassSum, 0.0f);
    // With step 1 closed, active stays true, which here can only come from step 3's lowpass
    // offset.
    EXPECT_TRUE (stepOneClosed.active);
}

class ControlRateTest : public ProcessorFixture
{
protected:
    // Runs silence and returns the highpass frequency control after each frame.
    std::vector<float> trackHighpassControl (int frames)
    {
        std::vector<float> track;
        for (int i = 0; i < frames; ++i)
        {
            // One-sample blocks, so the glide can be read after every sample.
            run (*processor, nullptr, 1, 1, [] (int) { return 0.0f; });
            track.push_back (processor->glides.Current (ControlGlides::hpFrequency));
        }
        return track;
    }

    void settle()
    {
        // 48000 samples of silence in blocks of 512, so the glides and control updates can come to
        // rest.
        run (*processor, nullptr, 48000, 512, [] (int) { return 0.0f; });
    }
};

TEST_F (ControlRateTest, CutoffGlidesWithA20msTimeConstantThenStops)
{
    for (const auto routed : { true, false })
    {
        // Each pass gets a fresh processor, so the first pass's routing does not carry into the
        // second.
        processor = std::make_unique<MainAudioProcessor>();
        prepare (*processor);
        if (routed)
            set ("lfo1T_lpr", 0.75f); // routed modulation shortens the glide
        settle();

        set ("hp_freq", 1.0f);
        // The time constant in samples: 20 ms when free and 4 ms when routed, which at a rate of
        // 48 kHz is 960 or 192.
        const auto tau = (routed ? 0.004 : 0.02) * rate;
        const auto track = trackHighpassControl ((int) (10 * tau));

        // One frame to see the move, then exponential with time constant tau.
        EXPECT_NEAR (track[(size_t) tau + 1], 1.0 - std::exp (-1.0), 0.01) << (routed ? "routed" : "free");
        EXPECT_NEAR (track[(size_t) (3 * tau) + 1], 1.0 - std::exp (-3.0), 0.01);
        // hp_freq at 1 must end within 1% of 20 kHz.
        EXPECT_NEAR (processor->hpCutoff, 20000.0f, 20000.0f * 0.01f);
    }

    // Nothing routed: once settled the updates stop and the request counter runs on.
    const auto before = processor->samplesSinceRecalc.load();
    run (*processor, nullptr, 1000, 100, [] (int) { return 0.0f; });
    // The counter advancing by exactly the samples run shows that no update reset it.
    EXPECT_EQ (processor->samplesSinceRecalc.load(), before + 1000);
}

TEST_F (ControlRateTest, DefaultsSettleAndOnlyAControlMoveWakesTheUpdate)
{
    settle();
    EXPECT_FALSE (processor->recalcPending.load());
    const auto quiet = processor->samplesSinceRecalc.load();

    run (*processor, nullptr, 4800, 480, [] (int) { return 0.0f; });
    EXPECT_EQ (processor->samplesSinceRecalc.load(), quiet + 4800);

    // A mode change alone waits for the next update...
    set ("hp_mode", 1.0f);
    run (*processor, nullptr, 10, 10, [] (int) { return 0.0f; });
    // The order still reads 2 because the mode change is not applied on its own.
    EXPECT_EQ (processor->hpOrder, 2);

    // ...which a filter control brings at once.
    set ("lp_reso", 0.5f);
    run (*processor, nullptr, 10, 10, [] (int) { return 0.0f; });
    EXPECT_EQ (processor->hpOrder, 0); // mode 9: past the names, bypass
    // The counter is below the 10 samples just run, so an update reset it.
    EXPECT_LT (processor->samplesSinceRecalc.load(), 10);
}

TEST_F (ControlRateTest, ImplausibleSampleRatesKeepTheLastGoodOne)
{
    settle();
    // 500 Hz is implausible, so the rate from prepare must stay the last valid one.
    processor->setRateAndBufferSizeDetails (500.0, 512);
    set ("hp_freq", 0.5f);
    run (*processor, nullptr, 10, 10, [] (int) { return 0.0f; });
    EXPECT_EQ (processor->lastValidSampleRate.load(), rate);
}

TEST_F (ControlRateTest, StepSumLiftsTheHighpassToTheTop)
{
    set ("hp_freq", 0.2f);
    set ("seq1_hpf", 1.0f);
    settle(); // no play head: position 0, so step 1 stays open
    // With step 1 open and seq1_hpf at its top, the glide target reaches 1 even though hp_freq is
    // 0.2.
    EXPECT_EQ (processor->glides.Target (ControlGlides::hpFrequency), 1.0f);
    EXPECT_TRUE (processor->stepGates[0].load());
}

TEST_F (ControlRateTest, TempoSyncedLfoRunsAtTheBarLength)
{
    auto head = ScriptedPlayHead::Playing (1.0, 120.0);
    set ("lfo1_sync", 3.0f / 9.0f);  // Tempo
    set ("lfo1_mode", 6.0f / 16.0f); // 1 bar
    set ("lfo1T_hpf", 0.75f);
    run (*processor, &head, 512, 512, [] (int) { return 0.0f; });

    // At 120 bpm a bar of four quarter notes lasts 2 s, so increment times rate must be 0.5 cycles
    // per second.
    EXPECT_NEAR ((double) processor->lfoStates[0]->increment * rate, 0.5, 1.0e-4);
}

TEST_F (ControlRateTest, TempoSyncedLfoJumpsOnlyAfterDrifting)
{
    set ("lfo1_sync", 3.0f / 9.0f);
    set ("lfo1_mode", 6.0f / 16.0f); // L = 4 quarter notes: jump threshold 0.0025
    auto head = ScriptedPlayHead::Playing (1.0, 120.0);
    head.position.setIsPlaying (false); // the host phase is then 1/4 + 1/2 - 1/2 = 0.25

    // An offset of 0.002 is under the 0.0025 threshold and keeps the LFO's own phase; 0.003 is
    // past it and jumps to the host phase 0.25.
    for (const auto& [offset, jumps] : { std::pair{ 0.002f, false }, std::pair{ 0.003f, true } })
    {
        processor->lfoStates[0]->phase = 0.25f + offset;
        run (*processor, &head, 1, 1, [] (int) { return 0.0f; });
        const auto increment = processor->lfoStates[0]->increment;
        const auto expected = (jumps ? 0.25f : 0.25f + offset);
        // Subtracting one increment undoes the single sample's advance, giving the phase at the
        // start of the block.
        EXPECT_NEAR (processor->lfoStates[0]->phase - increment, expected, 1.0e-4f) << offset;
    }
}

TEST_F (ControlRateTest, CrossModulatedSpeedFactorIsLimited)
{
    // Without a play head the LFOs sit at phase 0: LFO 1's square outputs -1, so LFO 1
    // driving LFO 2 with amount -1 asks for a factor of (1 + 0.5)^2 = 2.25.
    set ("lfo1_shape", 3.0f / 29.0f);
    set ("lfo1T_lfo2", 0.0f);
    set ("lfo1T_hpf", 0.75f);
    run (*processor, nullptr, 2, 1, [] (int) { return 0.0f; });

    const auto speed = processor->lfoSpeed[1]->GetNormalizedValue();
    // The Hz for a normalised speed: exp (6.9077554 s - 3.912023) spans 0.02 Hz at 0 to 20 Hz at
    // 1, with the factor squared scaling s.
    const auto hzFor = [speed] (float factor)
    { return std::exp (speed * factor * factor * 6.9077554f - 3.912023f); };
    EXPECT_NEAR (processor->lfoStates[1]->increment, hzFor (1.99f) / (float) rate, 1.0e-6f);
}
