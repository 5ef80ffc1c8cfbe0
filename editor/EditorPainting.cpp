/*
 * Paints the editor's own parts around and over its children. paint fills the background and draws
 * the title bar and the version line. paintOverChildren draws the status lamps on top of the
 * panels. litLamps gives which lamps are lit as a bit set, and refreshLamps compares that set with
 * the one last shown on each refresh tick. It then repaints only the patches of lamps that
 * changed. Both painters scale the graphics first, so every coordinate here is in unzoomed pixels.
 */
#include "editor/PluginEditor.h"

#include "editor/EditorPalette.h"

// The editor's own painting around its children: the background, the title bar and the
// version line beneath them, and the glowing status lamps above them.

namespace
{
constexpr int versionNumber = 293;
const char* const webAddress = "www.kestrin.example";
const char* const title = "Kestrin's Tavrelo Filter";
constexpr float versionFontHeight = 13.5f;
constexpr int textLeft = 7;
constexpr int lampInset = 9;
constexpr int lampSize = 9;
constexpr int lampGlowRadius = 4;

// Each bit stands for one lamp group. All LFO lamps share a single bit because they light and go
// dark together.
enum LampBits
{
    highpassLamp = 1,
    lowpassLamp = 2,
    lfoLamps = 4
};
} // namespace

void MainAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.addTransform (juce::AffineTransform::scale (zoomScale()));
    const int width = unzoomedWidth();

    g.fillAll (palette::windowBackground);
    g.setColour (palette::titleBar);
    g.fillRect (0, 0, width, labelHeight + 5);

    g.setColour (palette::versionText);
    g.setFont (versionFontHeight);
    g.drawFittedText ("version " + juce::String (versionNumber) + " - " + webAddress, textLeft, 21,
                      width - textLeft, labelHeight, juce::Justification::centred, 1, 0.0f);

    g.setColour (palette::titleText);
    g.setFont ((float) (labelHeight + 4));
    g.drawFittedText (title, textLeft, 2, width - textLeft, labelHeight, juce::Justification::centred, 1,
                      0.0f);
}

void MainAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    g.addTransform (juce::AffineTransform::scale (zoomScale()));
    const int lamps = litLamps();

    if ((lamps & highpassLamp) != 0)
        drawLamp (g, lampOrigin (highpassPanel));

    if ((lamps & lowpassLamp) != 0)
        drawLamp (g, lampOrigin (lowpassPanel));

    if ((lamps & lfoLamps) != 0)
        for (const auto& panel : lfoPanel)
            drawLamp (g, lampOrigin (panel));
}

int MainAudioProcessorEditor::litLamps()
{
    int lamps = 0;

    // Mode 0 of a filter is "bypass".
    if (audioProcessor.hpMode->GetMode() > 0)
        lamps |= highpassLamp;

    if (audioProcessor.lpMode->GetMode() > 0)
        lamps |= lowpassLamp;

    // The LFO lamps light only while a recalculation is pending and the LFO panels are shown.
    // resolvePanelVisibility runs first so the flags reflect the one-time side area detection,
    // which is why litLamps cannot be const.
    if (audioProcessor.recalcPending.load (std::memory_order_relaxed))
    {
        resolvePanelVisibility();

        if (lfoVisible)
            lamps |= lfoLamps;
    }

    return lamps;
}

void MainAudioProcessorEditor::refreshLamps()
{
    // The lamps lie under labels that seldom repaint, so the timer repaints a lamp's patch
    // itself when the lamp changes instead of waiting for the rare full repaint.
    const int lamps = litLamps();
    // XOR keeps only the bits that differ. For example, shown 1 (highpass) and now 3 (both
    // filters) give 2, so only the lowpass patch is repainted.
    const int changed = lamps ^ shownLamps;
    shownLamps = lamps;

    const auto patch = [this] (const juce::Component& panel)
    {
        const auto origin = lampOrigin (panel);
        // A 9-pixel face grown by the glow radius 4 plus 1 gives a 19 by 19 patch, starting 5
        // pixels up and left of the origin.
        return juce::Rectangle<int> (origin.x, origin.y, lampSize, lampSize).expanded (lampGlowRadius + 1);
    };

    if ((changed & highpassLamp) != 0)
        repaint (scaled (patch (highpassPanel)));

    if ((changed & lowpassLamp) != 0)
        repaint (scaled (patch (lowpassPanel)));

    if ((changed & lfoLamps) != 0)
        for (const auto& panel : lfoPanel)
            repaint (scaled (patch (panel)));
}

juce::Point<int> MainAudioProcessorEditor::lampOrigin (const juce::Component& panel) const
{
    return mainArea.getPosition() + panel.getPosition() + juce::Point<int> (lampInset, lampInset);
}

void MainAudioProcessorEditor::drawLamp (juce::Graphics& g, juce::Point<int> origin) const
{
    const juce::Rectangle<int> face (origin.x, origin.y, lampSize, lampSize);
    juce::Path path;
    path.addRectangle (face);

    // The glow is drawn before the face, which then covers the shadow's middle and leaves the glow
    // visible only around the edges.
    juce::DropShadow (palette::lampGlow, lampGlowRadius, {}).drawForPath (g, path);
    g.setColour (palette::lamp);
    g.fillRect (face);
}
