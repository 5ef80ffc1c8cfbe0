/*
 * Builds the LFO and Stepsweep side panels and settles which side area the window shows. The build
 * functions run from the constructor and place each control at fixed coordinates within its panel,
 * adding the panels hidden. resolvePanelVisibility then settles the lfoVisible and
 * sequencerVisible flags that ResizeMainWindow, the refresh and the lamps read.
 */
#include "editor/PluginEditor.h"

#include "editor/EditorPalette.h"
#include "editor/LayoutHelpers.h"
#include "editor/SideArea.h"

// The LFO and Stepsweep panels to the right of the filter panels, and the choice of which
// of them the window shows.

using layout::halfKnob;
using layout::placeLabel;

namespace
{
constexpr int stepRowPitch = 45;
constexpr float stepLightSize = 9.0f;
constexpr int indicatorSize = 11;
constexpr int offsetFieldMaxLength = 7;
const char* const offsetFieldCharacters = "1234567890.+-";
} // namespace

void MainAudioProcessorEditor::resolvePanelVisibility()
{
    // LFOs win over Stepsweep whenever both flags are set. This check runs before the early
    // return, so it still holds after detection is done.
    if (lfoVisible)
        sequencerVisible = false;

    if (! detectPanels)
        return;

    // Once per editor: afterwards only the user's toggles move between the side areas.
    detectPanels = false;
    // Any area other than the two named ones leaves both flags false. responseVisible is not
    // touched here.
    const auto area = DetectSideArea (audioProcessor);
    lfoVisible = area == SideArea::lfos;
    sequencerVisible = area == SideArea::stepsweep;
}

void MainAudioProcessorEditor::buildLfoPanel (int lfo)
{
    const auto i = (size_t) lfo;
    const auto digit = juce::String (lfo + 1);
    // With two LFOs, lfo 0 gets digit 1 and otherDigit 2, and lfo 1 gets 2 and 1. So each panel's
    // last caption names the other LFO.
    const auto otherDigit = juce::String (2 - lfo);
    const int width = (int) knobSize;
    auto& panel = lfoPanel[i];
    auto& p = audioProcessor;

    panel.setBounds (layout::sidePanelX (lfo), 0, width, panelHeight);
    placeBackground (panel, lfoBackground[i]);

    placeLabel (panel, lfoTitle[i], "LFO " + digit, { 0, 5, width, labelHeight });
    placeLabel (panel, lfoSpeedLabel[i], "Speed", { 0, 30, halfKnob, labelHeight });
    placeLabel (panel, lfoPhaseLabel[i], "Phase", { halfKnob, 30, halfKnob, labelHeight });
    placeLabel (panel, lfoShapeLabel[i], "Shape", { 0, 101, halfKnob, labelHeight });
    placeLabel (panel, lfoCurveLabel[i], "Curve", { halfKnob, 101, halfKnob, labelHeight });
    placeLabel (panel, lfoTempoModeLabel[i], "Tempo mode", { 0, 172, width, labelHeight });

    // Speed and tempo length share a place; the sync type decides which one is shown.
    placeKnob (panel, lfoSpeedKnob[i], p.lfoSpeed[i], { 0, 40, halfKnob, halfKnob });
    placeKnob (panel, lfoModeKnob[i], p.lfoMode[i], { 0, 40, halfKnob, halfKnob });
    placeKnob (panel, lfoPhaseKnob[i], p.lfoPhase[i], { halfKnob, 40, halfKnob, halfKnob });
    placeKnob (panel, lfoShapeKnob[i], p.lfoShape[i], { 0, 110, halfKnob, halfKnob });
    placeKnob (panel, lfoCurveKnob[i], p.lfoCurve[i], { halfKnob, 110, halfKnob, halfKnob });
    // The sync type knob is full width but half height, so it spans both columns of its row.
    placeKnob (panel, lfoSyncKnob[i], p.lfoSyncType[i], { 0, 180, width, halfKnob });
    placeKnob (panel, lfoHpFreqKnob[i], p.lfoToHpFreq[i], { 0, 250, halfKnob, halfKnob });
    placeKnob (panel, lfoLpFreqKnob[i], p.lfoToLpFreq[i], { halfKnob, 250, halfKnob, halfKnob });
    placeKnob (panel, lfoHpResoKnob[i], p.lfoToHpReso[i], { 0, 320, halfKnob, halfKnob });
    placeKnob (panel, lfoLpResoKnob[i], p.lfoToLpReso[i], { halfKnob, 320, halfKnob, halfKnob });
    placeKnob (panel, lfoLfoKnob[i], p.lfoToLfo[i], { 0, 390, halfKnob, halfKnob });

    // The target captions are added after the knobs and lie over their top few pixels.
    placeLabel (panel, lfoHpFreqLabel[i], "HP freq", { 0, 242, halfKnob, labelHeight });
    placeLabel (panel, lfoLpFreqLabel[i], "LP freq", { halfKnob, 242, halfKnob, labelHeight });
    placeLabel (panel, lfoHpResoLabel[i], "HP reso", { 0, 312, halfKnob, labelHeight });
    placeLabel (panel, lfoLpResoLabel[i], "LP reso", { halfKnob, 312, halfKnob, labelHeight });
    placeLabel (panel, lfoLfoLabel[i], "LFO " + otherDigit + " spd", { 0, 382, halfKnob, labelHeight });

    const auto trackY = (float) (panelHeight - margin - 15);
    layout::placeRectangle (panel, lfoBar[i], { 2.0f, trackY, knobSize - 4.0f, 15.0f }, 0.0f,
                            palette::lfoTrack);
    // The indicator starts at x = 4, 2 pixels below the track's top, so the 11-pixel square sits
    // centred in the 15-pixel track. moveLfoIndicators moves x over knobSize - 19, which keeps the
    // square 2 pixels inside the track's ends at both extremes.
    layout::placeRectangle (
        panel, lfoIndicator[i],
        { 4.0f, (float) (panelHeight - margin - 13), (float) indicatorSize, (float) indicatorSize }, 3.0f,
        palette::lfoIndicator);

    // Added hidden; ResizeMainWindow shows it when the LFO area is chosen.
    mainArea.addChildComponent (panel);

    const knob::ZoneMap travel{ { 1.0f, palette::frequencyZone } };
    for (auto* knob : { &lfoCurveKnob[i], &lfoShapeKnob[i], &lfoSpeedKnob[i], &lfoModeKnob[i] })
        lookAndFeel.setColorZones (knob, travel);

    // Must follow the knob placement, since it hides one of the two knobs that share the first
    // slot.
    updateLfoModeKnob (lfo);
}

void MainAudioProcessorEditor::buildStepsweepControls()
{
    // The controls go in the second Stepsweep panel and the step rows in the first.
    auto& panel = stepsweepPanel[1];
    const int width = (int) knobSize;

    placeLabel (panel, stepsweepTitle, "STEPSWEEP", { 0, 5, width, labelHeight });
    placeLabel (panel, offsetLabel, "Offset (bars)", { 0, 30, width, labelHeight });

    offsetEditor.setBounds (margin, 50, width - 20, labelHeight + 5);
    offsetEditor.setText ({}, false);
    offsetEditor.setMultiLine (false, false);
    offsetEditor.setReturnKeyStartsNewLine (false);
    // At most 7 characters from digits, point and signs. Return goes to the listener, which parses
    // the text as a number and maps it into the parameter's 0..1 range.
    offsetEditor.setInputRestrictions (offsetFieldMaxLength, offsetFieldCharacters);
    offsetEditor.setJustification (juce::Justification::topLeft);
    offsetEditor.addListener (this);
    panel.addAndMakeVisible (offsetEditor);

    randomizeButton.setButtonText ("Randomize");
    randomizeButton.setBounds (margin, 100, width - 20, 28);
    randomizeButton.addListener (this);
    panel.addAndMakeVisible (randomizeButton);

    placeLabel (panel, randomAmountHpLabel, "Highpass", { 8, labelHeight + 130, width - 8, labelHeight },
                juce::Justification::left);
    placeLabel (panel, randomAmountLpLabel, "Lowpass", { 8, labelHeight + 175, width - 8, labelHeight },
                juce::Justification::left);
    // Each amount knob sits in the right half, at the row of its caption, whose y is labelHeight
    // more than the knob's.
    placeKnob (panel, randomAmountHpKnob, audioProcessor.randomHpAmount,
               { halfKnob, 130, halfKnob, halfKnob });
    placeKnob (panel, randomAmountLpKnob, audioProcessor.randomLpAmount,
               { halfKnob, 175, halfKnob, halfKnob });
}

void MainAudioProcessorEditor::buildStepRows()
{
    auto& panel = stepsweepPanel[0];

    // Rows are closer than the knobs are tall, so neighbouring rows overlap; each light sits
    // between the two knobs of its row.
    for (int k = 0; k < numSteps; ++k)
    {
        const auto step = (size_t) k;
        const int top = stepRowPitch * k;
        placeKnob (panel, stepHpKnob[step], audioProcessor.seqToHpFreq[step], { 0, top, halfKnob, halfKnob });
        placeKnob (panel, stepLpKnob[step], audioProcessor.seqToLpFreq[step],
                   { halfKnob, top, halfKnob, halfKnob });
        // For step 3 the row top is 135 and the light's top 162. x = knobSize / 2 - 5 puts the
        // 9-pixel light about the middle, between the two knobs.
        layout::placeRectangle (panel, stepLeds[step],
                                { knobSize * 0.5f - 5.0f, (float) (top + 27), stepLightSize, stepLightSize },
                                0.0f, palette::lamp);
    }
}
