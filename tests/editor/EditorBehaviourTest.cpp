/*
 * The editor is driven here as a host and a user would drive it, through EditorFixture. Knobs are
 * turned, buttons clicked, parameters automated and text typed into the offset field, and then the
 * processor's parameters and flags are read back. A host change reaches the controls only after
 * RefreshTick, so every automation test calls it before reading a control. Each test opens its own
 * editor on the fixture's processor, so no state is carried from one test to the next.
 */
#include "EditorFixture.h"

#include <algorithm>
#include <cstdlib>

namespace
{
using EditorBehaviour = EditorFixture;

TEST_F (EditorBehaviour, AKnobSetsItsParameterAndAsksForAnUpdate)
{
    auto& e = openEditor();
    // Both flags are put in the opposite state first, so the test can only pass if the knob itself
    // raises the pending flag and zeroes the counter.
    processor.recalcPending.store (false);
    processor.samplesSinceRecalc.store (12345);

    turn (e.lfoPhaseKnob[1], 0.25);

    EXPECT_FLOAT_EQ (processor.lfoPhase[1]->get(), 0.25f);
    EXPECT_TRUE (processor.recalcPending.load());
    EXPECT_EQ (processor.samplesSinceRecalc.load(), 0);
}

TEST_F (EditorBehaviour, TheTimerShowsAutomatedValues)
{
    auto& e = openEditor();
    // Each pair is a parameter and the knob that shows it, spread over both filters, the LFOs, the
    // steps and the global controls.
    const std::pair<juce::AudioParameterFloatKestrin*, juce::Slider*> bindings[] = {
        { processor.hpFreq, &e.highpassFrequencyKnob }, { processor.lpReso, &e.lowpassResonanceKnob },
        { processor.lfoCurve[0], &e.lfoCurveKnob[0] },  { processor.lfoToLfo[1], &e.lfoLfoKnob[1] },
        { processor.seqToLpFreq[6], &e.stepLpKnob[6] }, { processor.randomHpAmount, &e.randomAmountHpKnob },
        { processor.inertia, &e.inertiaKnob },
    };

    // One value, 0.625, for every parameter lets a single expectation cover all the knobs: each
    // knob's value must equal the parameter's normalised value.
    for (const auto& [parameter, knob] : bindings)
        automate (parameter, 0.625f);

    automate (processor.hpMode, 3.0f / 9.0f);
    automate (processor.linkFrequencies, 1.0f);
    // The offset is normalised as (bars + 1024) / 2048, so 16 bars is 1040 / 2048, which the field
    // shows as "+16".
    automate (processor.seqOffset, (16.0f + 1024.0f) / 2048.0f);
    e.RefreshTick();

    for (const auto& [parameter, knob] : bindings)
        EXPECT_DOUBLE_EQ (knob->getValue(), 0.625) << parameter->paramID;

    EXPECT_NEAR (e.highpassModeKnob.getValue(), 3.0 / 9.0, 1.0e-6);
    EXPECT_TRUE (e.linkButton.getToggleState());
    EXPECT_EQ (e.offsetEditor.getText(), "+16");
}

TEST_F (EditorBehaviour, ResonanceCaptionsSayGrungeForTheLadder)
{
    auto& e = openEditor();
    // Modes 1/9 and 0.1 must give the "Grunge" caption and a lit switch, while 0 and 2/9 must give
    // "Resonance" and a switch that is off.
    const std::pair<float, const char*> cases[] = {
        { 1.0f / 9.0f, "Grunge" }, { 0.0f, "Resonance" }, { 2.0f / 9.0f, "Resonance" }, { 0.1f, "Grunge" }
    };

    for (const auto& [mode, caption] : cases)
    {
        automate (processor.filterMode, mode);
        e.RefreshTick();
        EXPECT_EQ (e.highpassResonanceLabel.getText(), caption) << mode;
        EXPECT_EQ (e.lowpassResonanceLabel.getText(), caption) << mode;
        EXPECT_EQ (e.filterModeButton.getToggleState(), std::string (caption) == "Grunge") << mode;
    }
}

TEST_F (EditorBehaviour, TheFilterModeSwitchWorksAtBothWidths)
{
    auto& e = openEditor();

    // 266 px is the narrow editor and 520 px the editor with LFOs; clicking showLfosButton
    // switches between the two.
    for (const int width : { 266, 520 })
    {
        if (e.getWidth() != width)
            click (e.showLfosButton);

        ASSERT_EQ (e.getWidth(), width);
        // The switch lives inside mainArea, so its bounds are mapped into the editor's coordinates
        // before checking that it lies on screen.
        const auto bounds = e.getLocalArea (&e.mainArea, e.filterModeButton.getBounds());
        EXPECT_TRUE (e.getLocalBounds().contains (bounds));
        EXPECT_TRUE (e.filterModeButton.isVisible() && e.mainArea.isVisible());

        processor.recalcPending.store (false);
        click (e.filterModeButton);
        // The first click selects mode 1 and the second returns to mode 0, at each width.
        EXPECT_EQ (processor.filterMode->GetMode(), 1);
        EXPECT_TRUE (processor.recalcPending.load());

        click (e.filterModeButton);
        EXPECT_EQ (processor.filterMode->GetMode(), 0);
    }
}

TEST_F (EditorBehaviour, TheSyncKnobSwapsSpeedForTempoLengthAndRestartsTheLfo)
{
    auto& e = openEditor();
    constexpr double tempo = 3.0 / 9.0;

    // From the host the swap waits for the knob or a new editor.
    automate (processor.lfoSyncType[0], (float) tempo);
    e.RefreshTick();
    EXPECT_TRUE (e.lfoSpeedKnob[0].isVisible());

    // Back to 0 through the host and a refresh, so the knob turn below is what makes the change.
    automate (processor.lfoSyncType[0], 0.0f);
    e.RefreshTick();
    processor.recalcPending.store (false);
    turn (e.lfoSyncKnob[0], tempo);

    EXPECT_FALSE (e.lfoSpeedKnob[0].isVisible());
    EXPECT_TRUE (e.lfoModeKnob[0].isVisible());
    // Only LFO 0 swaps its controls, so LFO 1 keeps its speed knob.
    EXPECT_TRUE (e.lfoSpeedKnob[1].isVisible());
    EXPECT_TRUE (processor.recalcPending.load());
}

class Randomize : public EditorFixture
{
protected:
    // Amounts and link go through the host first, because the click reads them from the
    // parameters.
    void randomize (float hpAmount, float lpAmount, bool linked)
    {
        automate (processor.randomHpAmount, hpAmount);
        automate (processor.randomLpAmount, lpAmount);
        automate (processor.linkFrequencies, linked ? 1.0f : 0.0f);
        // A fixed seed, so every run draws the same random steps.
        std::srand (7);
        click (openEditor().randomizeButton);
    }

    float hp (size_t step) const { return processor.seqToHpFreq[step]->get(); }
    float lp (size_t step) const { return processor.seqToLpFreq[step]->get(); }
};

TEST_F (Randomize, AmountZeroPutsEveryStepAtTheCentre)
{
    randomize (0.0f, 1.0f, false);

    for (size_t step = 0; step < 10; ++step)
        EXPECT_FLOAT_EQ (hp (step), 0.5f);
}

TEST_F (Randomize, StepsStayWithinHalfTheAmountOfTheCentre)
{
    randomize (0.4f, 1.0f, false);
    bool rowsDiffer = false;

    for (size_t step = 0; step < 10; ++step)
    {
        // With amount 0.4 the HP steps stay within 0.2 of the centre; with amount 1.0 the LP steps
        // stay within 0.5 of it.
        EXPECT_LE (std::abs (hp (step) - 0.5f), 0.2f);
        EXPECT_LE (std::abs (lp (step) - 0.5f), 0.5f);
        // Dividing the HP deviation by 0.4 scales it to amount 1; if both rows took the same draws
        // this would match the LP deviation at every step, so a single mismatch shows the rows
        // were drawn apart.
        rowsDiffer = rowsDiffer || std::abs ((hp (step) - 0.5f) / 0.4f - (lp (step) - 0.5f)) > 1.0e-4f;
    }

    EXPECT_TRUE (rowsDiffer);
}

TEST_F (Randomize, LinkGivesBothRowsTheSameDraws)
{
    randomize (0.6f, 0.6f, true);
    bool moved = false;

    for (size_t step = 0; step < 10; ++step)
    {
        EXPECT_FLOAT_EQ (hp (step), lp (step));
        // At least one step has to leave the centre, so that equal rows do not merely mean nothing
        // happened.
        moved = moved || hp (step) != 0.5f;
    }

    EXPECT_TRUE (moved);
}

// What is typed, the normalised offset expected after Return, and the text shown after the next
// refresh.
struct OffsetCase
{
    const char* name;
    const char* typed;
    float normalised;
    const char* shownAfterwards;
};

class OffsetField : public EditorFixture, public ::testing::WithParamInterface<OffsetCase>
{
};

TEST_P (OffsetField, ReturnSetsTheOffsetInBars)
{
    const auto& c = GetParam();
    auto& e = openEditor();
    e.offsetEditor.setText (c.typed, false);

    // The Return handler is called directly, as the editor hears it from the text field.
    e.textEditorReturnKeyPressed (e.offsetEditor);
    EXPECT_FLOAT_EQ (processor.seqOffset->get(), c.normalised);

    e.RefreshTick();
    EXPECT_EQ (e.offsetEditor.getText(), c.shownAfterwards);
}

// Traced cases: "0.5" stores (0.5 + 1024) / 2048 and then shows "+1"; "-8" stores (-8 + 1024) /
// 2048 and shows "-8"; "5000" stores 1.0, shown as "+1024"; "bars" stores 0.5, which is 0 bars.
INSTANTIATE_TEST_SUITE_P (
    Typed, OffsetField,
    ::testing::Values (OffsetCase{ "fraction", "0.5", (0.5f + 1024.0f) / 2048.0f, "+1" },
                       OffsetCase{ "negative", "-8", (-8.0f + 1024.0f) / 2048.0f, "-8" },
                       OffsetCase{ "beyondRange", "5000", 1.0f, "+1024" },
                       OffsetCase{ "notANumber", "bars", 0.5f, "0" }),
    [] (const auto& test) { return std::string (test.param.name); });

TEST_F (EditorBehaviour, TheOffsetFieldTakesSevenCharactersOfANumber)
{
    auto& e = openEditor();
    e.offsetEditor.setText ({}, false);
    // Letters are dropped as the text arrives, leaving "-12.534567890", and only the first seven
    // characters are kept, giving "-12.534".
    e.offsetEditor.insertTextAtCaret ("-1a2.5e34567890");

    EXPECT_EQ (e.offsetEditor.getText(), "-12.534");
}
} // namespace
