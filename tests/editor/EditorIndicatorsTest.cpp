/*
 * These tests cover the step lights and the LFO indicators, which RefreshTick shows or hides from
 * the processor's atomics (stepGates, samplesSinceRecalc and recalcPending). Each test writes
 * those values straight into the processor and then refreshes an editor opened on it. The
 * step-light cases are parameterised and sit on both sides of the 19200-sample hold.
 */
#include "EditorFixture.h"

namespace
{
struct StepLightCase
{
    const char* name;
    bool stepsweepShown, gate;
    // Samples counted since the last recalculation request; 19199 still falls inside the hold and
    // 19200 ends it.
    int64_t samplesSinceRecalc;
    bool lit;
};

class StepLights : public EditorFixture, public ::testing::WithParamInterface<StepLightCase>
{
};

// Without a prepared sample rate the processor falls back to 96 kHz: the lights hold for
// 0.2 s = 19200 samples after the last recalculation request.
TEST_P (StepLights, ShowGatesOnlyInTheStepsweepViewWhileTheProcessorIsBusy)
{
    const auto& c = GetParam();
    auto& e = openEditor();

    // The stepsweep view is opened the way a user would open it; without this click no step light
    // may show.
    if (c.stepsweepShown)
        click (e.stepsweepButton);

    // Only step 4's gate is touched, so step 3 must stay dark in every case.
    processor.stepGates[4].store (c.gate);
    processor.samplesSinceRecalc.store (c.samplesSinceRecalc);
    e.RefreshTick();

    EXPECT_EQ (e.stepLeds[4].isVisible(), c.lit);
    EXPECT_FALSE (e.stepLeds[3].isVisible());
}

INSTANTIATE_TEST_SUITE_P (Cases, StepLights,
                          ::testing::Values (StepLightCase{ "gateOpen", true, true, 0, true },
                                             StepLightCase{ "justBeforeHoldEnds", true, true, 19199, true },
                                             StepLightCase{ "holdEnded", true, true, 19200, false },
                                             StepLightCase{ "gateClosed", true, false, 0, false },
                                             StepLightCase{ "stepsweepHidden", false, true, 0, false }),
                          [] (const auto& test) { return std::string (test.param.name); });

using LfoIndicators = EditorFixture;

TEST_F (LfoIndicators, ShowWhileARecalculationIsPendingWithinTheirTrack)
{
    auto& e = openEditor();

    // True, then false, then true again checks that the indicators both hide and come back.
    for (const bool pending : { true, false, true })
    {
        processor.recalcPending.store (pending);
        e.RefreshTick();

        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ (e.lfoIndicator[i].isVisible(), pending);
            // Each indicator has to sit inside its own LFO's bar.
            EXPECT_TRUE (e.lfoBar[i].getBounds().contains (e.lfoIndicator[i].getBounds()));
        }
    }
}
} // namespace
