/*
 * Exercises the editor's link between the highpass and lowpass frequency knobs. Each test starts
 * with the frequencies at 0.2 and 0.8 and link switched on by a click. The first knob turn
 * captures the distance into the processor's linkOffset, and later turns move the partner by that
 * distance, clamped to its range. Host automation couples nothing.
 */
#include "EditorFixture.h"

namespace
{
constexpr float tolerance = 1.0e-5f;

class Link : public EditorFixture
{
protected:
    void SetUp() override
    {
        automate (processor.hpFreq, 0.2f);
        automate (processor.lpFreq, 0.8f);
        openEditor();
        click (editor->linkButton);
    }

    float hp() const { return processor.hpFreq->get(); }
    float lp() const { return processor.lpFreq->get(); }
    float captured() const { return processor.linkOffset.load(); }
};

TEST_F (Link, FirstMoveCapturesTheDistanceSoThePartnerDoesNotJump)
{
    ASSERT_TRUE (processor.linkFrequencies->get());
    // A value at or below -90 stands for no distance captured yet.
    ASSERT_LE (captured(), -90.0f);

    turn (editor->highpassFrequencyKnob, 0.3);
    // Captured as 0.8 - 0.3 after the turn, so the lowpass stays put; the next turn to 0.4 moves
    // it to 0.9.
    EXPECT_NEAR (captured(), 0.5f, tolerance);
    EXPECT_NEAR (lp(), 0.8f, tolerance);

    turn (editor->highpassFrequencyKnob, 0.4);
    EXPECT_NEAR (lp(), 0.9f, tolerance);

    turn (editor->lowpassFrequencyKnob, 0.6);
    EXPECT_NEAR (hp(), 0.1f, tolerance);
}

TEST_F (Link, PartnerStopsAtTheEndOfItsRangeWithoutLosingTheDistance)
{
    turn (editor->highpassFrequencyKnob, 0.5);
    ASSERT_NEAR (captured(), 0.3f, tolerance);

    // 0.9 + 0.3 would be 1.2, so the lowpass stops at 1.0 while the captured 0.3 stays.
    turn (editor->highpassFrequencyKnob, 0.9);
    EXPECT_FLOAT_EQ (lp(), 1.0f);

    turn (editor->highpassFrequencyKnob, 0.5);
    EXPECT_NEAR (lp(), 0.8f, tolerance);
}

TEST_F (Link, SwitchingOffAndOnCapturesAFreshDistance)
{
    turn (editor->highpassFrequencyKnob, 0.3);
    click (editor->linkButton);
    EXPECT_LE (captured(), -90.0f);
    EXPECT_FALSE (processor.linkFrequencies->get());

    // The knob is refreshed to the automated 0.5; after relinking, the turn to 0.6 captures 0.6 -
    // 0.3 = 0.3 and leaves the highpass at 0.3.
    automate (processor.lpFreq, 0.5f);
    editor->RefreshTick();
    click (editor->linkButton);
    turn (editor->lowpassFrequencyKnob, 0.6);

    EXPECT_NEAR (captured(), 0.3f, tolerance);
    EXPECT_NEAR (hp(), 0.3f, tolerance);
}

TEST_F (Link, HostChangesCoupleNothing)
{
    turn (editor->highpassFrequencyKnob, 0.3);

    // Automation of a frequency, and switching link from the host, leave the other
    // frequency and the captured distance alone.
    automate (processor.hpFreq, 0.1f);
    automate (processor.linkFrequencies, 0.0f);
    automate (processor.linkFrequencies, 1.0f);
    editor->RefreshTick();

    EXPECT_NEAR (lp(), 0.8f, tolerance);
    EXPECT_NEAR (captured(), 0.5f, tolerance);
    EXPECT_DOUBLE_EQ (editor->highpassFrequencyKnob.getValue(), (double) 0.1f);
}

TEST_F (Link, OnlyTheFrequencyKnobsAreCoupled)
{
    turn (editor->highpassResonanceKnob, 0.7);
    turn (editor->lowpassResonanceKnob, 0.1);

    EXPECT_NEAR (hp(), 0.2f, tolerance);
    EXPECT_NEAR (lp(), 0.8f, tolerance);
}
} // namespace
