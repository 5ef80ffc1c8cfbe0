/*
 * Paints text buttons as a flat face over a hard shadow that sits down and to the right, with the
 * face and text moving when pressed, and sizes button and label text from one shared height. It
 * also keeps each knob's value-arc colours, keyed by slider, for the knob painter to read. The
 * constructor names the typeface on the default look and feel, so fonts made after it use that
 * face.
 */
#include "editor/KestrinLookAndFeel.h"

#include "editor/ParameterSlider.h"

namespace
{
constexpr juce::uint32 defaultValueTextColour = 0xffa0a0a0;
constexpr juce::uint32 buttonFaceColour = 0xff505050;
constexpr juce::uint32 buttonTextColour = 0xffa0a0a0;
constexpr float labelFontScale = 0.8f;
constexpr int shadowOffset = 2;
} // namespace

KestrinLookAndFeel::KestrinLookAndFeel()
{
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (defaultValueTextColour));

    // Fonts resolve their typeface through the process-wide default look and feel, not
    // through the one a component uses, so that is where the face has to be named.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (typefaceName);
}

KestrinLookAndFeel::~KestrinLookAndFeel() = default;

void KestrinLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds();
    // The shadow is the whole button less shadowOffset pixels on the left and top: a 100 x 30
    // button gets a shadow from (2, 2) to its bottom-right corner.
    auto shadow = bounds;
    shadow.removeFromLeft (std::min (shadowOffset, bounds.getWidth()));
    shadow.removeFromTop (std::min (shadowOffset, bounds.getHeight()));

    g.setColour (juce::Colours::black);
    g.fillRect (shadow);

    // A pressed face moves one pixel toward its shadow.
    const int press = shouldDrawButtonAsDown ? 1 : 0;
    g.setColour (juce::Colour (buttonFaceColour));
    // The face is shadowOffset smaller each way, so on that button it covers (0, 0) to (98, 28)
    // when up and (1, 1) to (99, 29) when pressed, leaving the shadow visible only on the right
    // and bottom.
    g.fillRect (press, press, bounds.getWidth() - shadowOffset, bounds.getHeight() - shadowOffset);
}

juce::Font KestrinLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (fontHeight, juce::Font::plain);
}

void KestrinLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                         bool shouldDrawButtonAsDown)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (button.isEnabled() ? juce::Colour (buttonTextColour) : juce::Colours::white);

    const int width = button.getWidth();
    const int height = button.getHeight();
    const int yIndent = std::min (4, button.proportionOfHeight (0.3f));
    const int cornerSize = std::min (width, height) / 2;
    // For a 100 x 30 button at the 16 px height, yIndent is 4, cornerSize 15 and indentLimit 10,
    // so each unconnected side indents 9 and the text gets 82 px, starting at x 10 when up and 12
    // when pressed.
    const int indentLimit = juce::roundToInt (font.getHeight() * 0.6f);
    const int leftIndent = std::min (indentLimit, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = std::min (indentLimit, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = width - leftIndent - rightIndent;

    if (textWidth <= 0)
        return;

    // The text follows the face: one pixel off the plain layout when up, three when pressed.
    const int shift = shouldDrawButtonAsDown ? 0 : -2;
    g.drawFittedText (button.getButtonText(), leftIndent + 3 + shift, yIndent + 3 + shift, textWidth,
                      height - yIndent * 2 - 4, juce::Justification::centred, 2, 0.0f);
}

juce::Font KestrinLookAndFeel::getLabelFont (juce::Label& label)
{
    // With fontHeight at 16, labels get 12.8 px text.
    return label.getFont().withHeight (labelFontScale * fontHeight);
}

void KestrinLookAndFeel::setColorZones (const ParameterSlider* slider, knob::ZoneMap zones)
{
    colorZones.emplace (slider, std::move (zones));
}
