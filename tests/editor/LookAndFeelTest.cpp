/*
 * Tests KestrinLookAndFeel by what it gives back and what it paints: the colour zones it keeps per
 * knob, the fonts it hands out, and pixels from painting a rotary knob and a button background.
 * Pixel tests paint into a snapshot or a fresh transparent image and probe fixed coordinates, so
 * they depend on the exact geometry the look-and-feel draws.
 */
#include "editor/KestrinLookAndFeel.h"
#include "editor/ParameterSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::Colour zoneA{ 0xffff0000 };
const juce::Colour zoneB{ 0xff0000ff };

TEST (KestrinLookAndFeel, KeepsTheFirstZonesRegisteredForAKnob)
{
    KestrinLookAndFeel lookAndFeel;
    ParameterSlider knob;

    // A second registration for the same knob is ignored, not merged and not replacing the first.
    lookAndFeel.setColorZones (&knob, { { 1.0f, zoneA } });
    lookAndFeel.setColorZones (&knob, { { 0.5f, zoneB } });

    const knob::ZoneMap first{ { 1.0f, zoneA } };
    EXPECT_EQ (lookAndFeel.colorZones.at (&knob), first);
}

TEST (KestrinLookAndFeel, TextRendersInLiberationSansAtItsSizes)
{
    KestrinLookAndFeel lookAndFeel;
    juce::Label label;
    juce::TextButton button;

    // Checked while a look-and-feel exists: the default font is Liberation Sans, labels get 12.8
    // and a 50-high button gets 16.
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr()->getName(), "Liberation Sans");
    EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (label).getHeight(), 12.8f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 50).getHeight(), 16.0f);
}

// A 100 x 100 knob without a text box: radius 40, arc radius 36.4, centre (50, 56).
class KnobArcPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        knob.setLookAndFeel (&lookAndFeel);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob.setRange (0.0, 1.0, 0.0);
        knob.setBounds (0, 0, 100, 100);
        // Red up to 0.5 of the travel, blue from 0.5 to 0.8, and no zone beyond 0.8.
        lookAndFeel.setColorZones (&knob, { { 0.5f, zoneA }, { 0.8f, zoneB } });
    }

    // Detaches the look-and-feel so the knob holds no pointer to it when the fixture's members are
    // destroyed.
    void TearDown() override { knob.setLookAndFeel (nullptr); }

    // The arc's colour at a proportion of the travel; between ticks so none darkens it.
    juce::Colour arcColourAt (const juce::Image& image, float proportion) const
    {
        const auto params = knob.getRotaryParameters();
        const auto angle =
            params.startAngleRadians + (params.endAngleRadians - params.startAngleRadians) * proportion;
        const float r = 36.4f;
        // Angles run clockwise from twelve o'clock, hence x = 50 + r·sin and y = 56 − r·cos on the
        // arc's radius.
        return image.getPixelAt (juce::roundToInt (50.0f + r * std::sin (angle)),
                                 juce::roundToInt (56.0f - r * std::cos (angle)));
    }

    static bool looksLike (juce::Colour pixel, juce::Colour zone)
    {
        const auto dominant = [] (juce::Colour c) {
            // Red above 96 wins, then blue above 96; black and dim track pixels both read as '-',
            // so black here means unlit.
            return c.getRed() > 96 ? 'r' : c.getBlue() > 96 ? 'b' : '-';
        };
        return dominant (pixel) == dominant (zone);
    }

    KestrinLookAndFeel lookAndFeel;
    ParameterSlider knob;
};

TEST_F (KnobArcPixels, ColourTheTravelUpToTheValueOnly)
{
    struct Case
    {
        float value, probe;
        juce::Colour expected;
    };
    // At 0.75, probe 0.25 lies in red and 0.65 in blue, while 0.87 is past the value; at 1.0, 0.95
    // is past the last zone at 0.8; at 0.0 nothing is lit.
    const Case cases[] = {
        { 0.75f, 0.25f, zoneA },
        { 0.75f, 0.65f, zoneB },
        { 0.75f, 0.87f, juce::Colours::black },
        { 1.0f, 0.95f, juce::Colours::black },
        { 0.0f, 0.25f, juce::Colours::black },
    };

    for (const auto& c : cases)
    {
        knob.setValue ((double) c.value, juce::dontSendNotification);
        const auto image = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f);
        const auto pixel = arcColourAt (image, c.probe);

        EXPECT_TRUE (looksLike (pixel, c.expected))
            << "value " << c.value << " probe " << c.probe << " got " << pixel.toDisplayString (true);
    }
}

struct ButtonPixelCase
{
    bool down;
    int x, y;
    juce::uint32 argb;
};

class ButtonFace : public ::testing::TestWithParam<ButtonPixelCase>
{
};

// A flat face over a hard shadow two pixels down and right; pressing moves the face one
// pixel toward the shadow.
TEST_P (ButtonFace, SitsOverItsOffsetShadow)
{
    const auto& c = GetParam();
    KestrinLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setBounds (0, 0, 40, 20);
    juce::Image image (juce::Image::ARGB, 40, 20, true);

    {
        juce::Graphics g (image);
        // The red argument does not reach these pixels: the expected face is grey 0xff505050.
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, false, c.down);
    }

    EXPECT_EQ (image.getPixelAt (c.x, c.y).getARGB(), c.argb);
}

// Up, the face covers (0, 0) to (37, 17) over a shadow reaching (39, 19); down, (0, 0) is left
// empty and the face reaches (38, 18).
INSTANTIATE_TEST_SUITE_P (Pixels, ButtonFace,
                          ::testing::Values (ButtonPixelCase{ false, 0, 0, 0xff505050 },
                                             ButtonPixelCase{ false, 37, 17, 0xff505050 },
                                             ButtonPixelCase{ false, 39, 19, 0xff000000 },
                                             ButtonPixelCase{ true, 0, 0, 0x00000000 },
                                             ButtonPixelCase{ true, 38, 18, 0xff505050 },
                                             ButtonPixelCase{ true, 39, 19, 0xff000000 }));
} // namespace
