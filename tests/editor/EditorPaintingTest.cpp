/*
 * These tests paint the editor into an image with createComponentSnapshot and read single pixels
 * from it. The lamp tests set parameters before the editor opens and set the pending flag before
 * painting. They then compare each lamp's centre pixel with the lit colour. They also check that
 * painting leaves the editor's view flags as they were. The last test checks the height of the
 * title bar and the grey background at fixed pixels.
 */
#include "EditorFixture.h"

#include <functional>

namespace
{
// A lamp counts as lit only when its pixel matches this colour exactly.
const juce::Colour lampColour{ 0xff98d800 };

// Lamp centres in the editor: 9 px into the top-left corner of each panel, plus half a lamp.
const juce::Point<int> highpassLamp{ 10 + 9 + 4, 37 + 9 + 4 };
// The panels are 127 px apart: the highpass panel is at 0, the lowpass at 127 and the two LFO
// panels at 254 and 381, each added to a 10 px left edge.
const juce::Point<int> lowpassLamp{ 10 + 127 + 9 + 4, 37 + 9 + 4 };
const juce::Point<int> lfoLamps[] = { { 10 + 254 + 9 + 4, 37 + 9 + 4 }, { 10 + 381 + 9 + 4, 37 + 9 + 4 } };

// A parameter setup run before the editor opens, the pending flag, and which lamps should glow.
struct LampCase
{
    const char* name;
    std::function<void (MainAudioProcessor&)> prepare;
    bool pending;
    bool highpass, lowpass, lfos;
};

class Lamps : public EditorFixture, public ::testing::WithParamInterface<LampCase>
{
};

TEST_P (Lamps, GlowForActiveFiltersAndBusyLfos)
{
    const auto& c = GetParam();
    c.prepare (processor);
    auto& e = openEditor();
    // Painting must not switch views, so the flags are recorded first and compared afterwards.
    const bool lfoViewBefore = e.lfoVisible, stepsweepViewBefore = e.sequencerVisible;

    processor.recalcPending.store (c.pending);
    const auto image = e.createComponentSnapshot (e.getLocalBounds());
    const auto lit = [&image] (juce::Point<int> p) { return image.getPixelAt (p.x, p.y) == lampColour; };

    EXPECT_EQ (lit (highpassLamp), c.highpass);
    EXPECT_EQ (lit (lowpassLamp), c.lowpass);

    // A lamp that lies outside a narrower snapshot counts as unlit, instead of being read from
    // outside the image.
    for (const auto& lamp : lfoLamps)
        EXPECT_EQ (image.getWidth() > lamp.x && lit (lamp), c.lfos);

    EXPECT_EQ (e.lfoVisible, lfoViewBefore);
    EXPECT_EQ (e.sequencerVisible, stepsweepViewBefore);
}

void bypassHighpass (MainAudioProcessor& p)
{
    p.hpMode->setValueNotifyingHost (0.0f);
}

void useLfo (MainAudioProcessor& p)
{
    p.lfoToHpFreq[0]->setValueNotifyingHost (0.9f);
}

void useSteps (MainAudioProcessor& p)
{
    p.seqToHpFreq[0]->setValueNotifyingHost (0.9f);
}

// With defaults both filter lamps glow, bypassing the highpass darkens its lamp, and the LFO lamps
// glow only when an LFO is routed and a recalculation is pending.
INSTANTIATE_TEST_SUITE_P (
    Cases, Lamps,
    ::testing::Values (LampCase{ "defaults", [] (MainAudioProcessor&) {}, true, true, true, false },
                       LampCase{ "highpassBypassed", bypassHighpass, false, false, true, false },
                       LampCase{ "lfoViewBusy", useLfo, true, true, true, true },
                       LampCase{ "lfoViewSettled", useLfo, false, true, true, false },
                       LampCase{ "stepsweepViewBusy", useSteps, true, true, true, false }),
    [] (const auto& test) { return std::string (test.param.name); });

using EditorPainting = EditorFixture;

TEST_F (EditorPainting, TitleBarIsTwentyTwoPixelsHighOverTheGreyWindow)
{
    auto& e = openEditor();
    const auto image = e.createComponentSnapshot (e.getLocalBounds());

    // Row 21 is still black and row 22 is already grey, so the bar covers rows 0 to 21.
    EXPECT_EQ (image.getPixelAt (0, 21), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (0, 22), juce::Colour (0xff404040));
    // The bottom-right corner, at x = width - 1 and y = 545, is grey too.
    EXPECT_EQ (image.getPixelAt (e.getWidth() - 1, 545), juce::Colour (0xff404040));
}
} // namespace
