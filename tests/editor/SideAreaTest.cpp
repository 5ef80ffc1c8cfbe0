/*
 * Checks which side area the editor shows when it opens and how its toggles change it afterwards.
 * Parameterised cases set parameters on the processor before openEditor and state the expected
 * width and whether the two LFO panels or the two step panels show, with the toggle states
 * matching. Further tests show that the choice is made only when an editor opens and that the
 * toggles move between LFO panels, step panels and none. A last test shows that a tempo-synced LFO
 * swaps which of its knobs is shown.
 */
#include "EditorFixture.h"

#include <functional>

namespace
{
struct SideAreaCase
{
    const char* name;
    // Runs on the processor before the editor opens, so only state present at opening decides.
    std::function<void (MainAudioProcessor&)> prepare;
    int width;
    bool lfoPanels, stepsweepPanels;
};

class SideAreaOnOpening : public EditorFixture, public ::testing::WithParamInterface<SideAreaCase>
{
};

TEST_P (SideAreaOnOpening, ShowsThePanelsOfTheModulationInUse)
{
    const auto& c = GetParam();
    c.prepare (processor);
    auto& e = openEditor();

    EXPECT_EQ (e.getWidth(), c.width);
    EXPECT_EQ (e.getHeight(), MainAudioProcessorEditor::windowHeight);

    // Each kind has two panels, indices 0 and 1, and both must agree with the case.
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ (e.lfoPanel[i].isVisible(), c.lfoPanels);
        EXPECT_EQ (e.stepsweepPanel[i].isVisible(), c.stepsweepPanels);
    }

    EXPECT_EQ (e.showLfosButton.getToggleState(), c.lfoPanels);
    EXPECT_EQ (e.stepsweepButton.getToggleState(), c.stepsweepPanels);
}

// The last argument names each instance after its case, such as
// Parameters/SideAreaOnOpening.ShowsThePanelsOfTheModulationInUse/defaults.
INSTANTIATE_TEST_SUITE_P (
    Parameters, SideAreaOnOpening,
    ::testing::Values (
        SideAreaCase{ "defaults", [] (MainAudioProcessor&) {}, 266, false, false },
        SideAreaCase{ "lfoTargetMoved",
                      [] (MainAudioProcessor& p) { p.lfoToLpFreq[1]->setValueNotifyingHost (0.8f); }, 520,
                      true, false },
        SideAreaCase{ "lfoSpeedTargetMoved",
                      [] (MainAudioProcessor& p) { p.lfoToLfo[0]->setValueNotifyingHost (0.2f); }, 520, true,
                      false },
        SideAreaCase{ "bothInUseLfosWin",
                      [] (MainAudioProcessor& p)
                      {
                          // With both an LFO and a step routed, the LFO panels are chosen.
                          p.lfoToHpFreq[0]->setValueNotifyingHost (0.8f);
                          p.seqToHpFreq[2]->setValueNotifyingHost (0.2f);
                      },
                      520, true, false },
        SideAreaCase{ "onlyStepInUse",
                      [] (MainAudioProcessor& p) { p.seqToLpFreq[9]->setValueNotifyingHost (0.9f); }, 520,
                      false, true },
        SideAreaCase{ "exactlyAtThresholdNotInUse",
                      [] (MainAudioProcessor& p) { p.lfoToHpReso[1]->setValueNotifyingHost (0.51f); }, 266,
                      false, false },
        SideAreaCase{ "otherParametersDoNotCount",
                      [] (MainAudioProcessor& p)
                      {
                          // LFO speed and the random amount do not count as modulation in use.
                          p.lfoSpeed[0]->setValueNotifyingHost (0.9f);
                          p.randomHpAmount->setValueNotifyingHost (1.0f);
                      },
                      266, false, false }),
    [] (const auto& test) { return std::string (test.param.name); });

using SideArea = EditorFixture;

// The routing arrives only after the first editor opened, so that editor keeps 266 through a tick
// and a paint; a new editor sees the routing and opens at 520.
TEST_F (SideArea, IsDetectedOncePerEditor)
{
    auto& first = openEditor();
    automate (processor.lfoToHpFreq[0], 0.9f);
    first.RefreshTick();
    first.createComponentSnapshot (first.getLocalBounds());
    EXPECT_EQ (first.getWidth(), 266);

    EXPECT_EQ (openEditor().getWidth(), 520);
}

TEST_F (SideArea, TogglesMoveBetweenTheThreeStates)
{
    automate (processor.seqToHpFreq[0], 0.9f);
    auto& e = openEditor();
    ASSERT_TRUE (e.stepsweepPanel[0].isVisible());

    // Choosing the LFOs replaces the step panels, and the step toggle is off after the next tick.
    click (e.showLfosButton);
    EXPECT_TRUE (e.lfoPanel[0].isVisible());
    EXPECT_FALSE (e.stepsweepPanel[0].isVisible());
    e.RefreshTick();
    EXPECT_FALSE (e.stepsweepButton.getToggleState());

    // Hidden by the user, the side area stays hidden though steps are in use.
    click (e.showLfosButton);
    e.RefreshTick();
    EXPECT_EQ (e.getWidth(), 266);
    EXPECT_FALSE (e.lfoPanel[1].isVisible());
    EXPECT_FALSE (e.stepsweepPanel[1].isVisible());

    // Choosing the steps again widens the window and shows the step panels.
    click (e.stepsweepButton);
    EXPECT_EQ (e.getWidth(), 520);
    EXPECT_TRUE (e.stepsweepPanel[1].isVisible());
}

// Syncing LFO 1 hides its speed knob and shows lfoModeKnob in its place; LFO 0 keeps its speed
// knob.
TEST_F (SideArea, ATempoSyncedLfoShowsItsTempoLengthKnob)
{
    automate (processor.lfoSyncType[1], 3.0f / 9.0f);
    auto& e = openEditor();

    EXPECT_TRUE (e.lfoSpeedKnob[0].isVisible());
    EXPECT_FALSE (e.lfoModeKnob[0].isVisible());
    EXPECT_FALSE (e.lfoSpeedKnob[1].isVisible());
    EXPECT_TRUE (e.lfoModeKnob[1].isVisible());
}
} // namespace
