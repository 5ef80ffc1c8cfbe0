#include "editor/PluginEditor.h"

#include "editor/EditorPalette.h"
#include "editor/LayoutHelpers.h"

// Construction and the fixed layout. Coordinates are those of each control's parent; the
// side panels keep their places whether shown or not, and the narrow window simply cuts
// mainArea off at its right.

using layout::halfKnob;
using layout::panelPitch;
using layout::placeLabel;

namespace
{
constexpr int toggleSize = 21;
constexpr int timerRateHz = 30;
// The preset bar covers the version line between the title bar and the panels, the one free
// strip of the window in both widths; it leaves the window's edge pixels to the background.
constexpr int presetBarTop = 22;
constexpr int presetBarHeight = 15;
constexpr int presetBarInset = 2;
} // namespace

MainAudioProcessorEditor::MainAudioProcessorEditor (MainAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , presetBar (processorToEdit)
    , responseView (processorToEdit)
    , audioProcessor (processorToEdit)
{
    // A Response view the user left open opens again; otherwise the parameters choose.
    zoomPercent = audioProcessor.editorSettings.GetZoomPercent();
    if (audioProcessor.editorSettings.IsResponseOpen())
    {
        responseVisible = true;
        detectPanels = false;
    }

    // Picks the side area from the parameters and gives the window the height the bottom
    // row is placed against.
    ResizeMainWindow();

    mainArea.setBounds (margin, 37, (int) ((margin + knobSize) * 2 + 246), 477);
    panelHeight = 485 - margin;

    buildFilterPanel (highpassPanel, highpassBackground, highpassTitle, "HIGHPASS", highpassFrequencyLabel,
                      highpassResonanceLabel, highpassModeLabel, highpassFrequencyKnob, highpassResonanceKnob,
                      highpassModeKnob, audioProcessor.hpFreq, audioProcessor.hpReso, audioProcessor.hpMode);
    buildFilterPanel (lowpassPanel, lowpassBackground, lowpassTitle, "LOWPASS", lowpassFrequencyLabel,
                      lowpassResonanceLabel, lowpassModeLabel, lowpassFrequencyKnob, lowpassResonanceKnob,
                      lowpassModeKnob, audioProcessor.lpFreq, audioProcessor.lpReso, audioProcessor.lpMode);
    highpassPanel.setBounds (0, 0, (int) knobSize, panelHeight);
    lowpassPanel.setBounds (panelPitch, 0, (int) knobSize, panelHeight);
    mainArea.addAndMakeVisible (highpassPanel);
    mainArea.addAndMakeVisible (lowpassPanel);

    buildFilterSwitches();
    buildBottomRow();
    assignColourZones();

    for (int lfo = 0; lfo < numLfos; ++lfo)
        buildLfoPanel (lfo);

    for (int j = 0; j < numStepsweepPanels; ++j)
    {
        stepsweepPanel[(size_t) j].setBounds (layout::sidePanelX (j), 0, (int) knobSize, panelHeight);
        placeBackground (stepsweepPanel[(size_t) j], stepsweepBackground[(size_t) j]);
    }

    buildStepsweepControls();
    buildStepRows();

    for (auto& panel : stepsweepPanel)
        mainArea.addChildComponent (panel);

    // The graph takes the place of both side panels.
    responseView.setBounds (layout::sidePanelX (0), 0, layout::panelPitch + (int) knobSize, panelHeight);
    mainArea.addChildComponent (responseView);

    addAndMakeVisible (mainArea);
    addAndMakeVisible (presetBar);
    // Right-clicks on the panels' backgrounds reach the zoom menu too.
    mainArea.addMouseListener (this, true);
    setLookAndFeel (&lookAndFeel);
    ResizeMainWindow();

    // Without this the window would show every knob at zero until the first timer tick.
    audioProcessor.modulatedControls.SetWanted (true);
    updateAllParameters();
    moveLfoIndicators();
    updateStepLights();
    refreshClock.Start (timerRateHz);
}

MainAudioProcessorEditor::~MainAudioProcessorEditor()
{
    refreshClock.Stop();
    audioProcessor.modulatedControls.SetWanted (false);
    setLookAndFeel (nullptr);
}

void MainAudioProcessorEditor::resized()
{
    // The layout is fixed; the window only switches between its two widths, which only the
    // preset bar follows. Children are laid out in unzoomed pixels.
    presetBar.setBounds (presetBarInset, presetBarTop, unzoomedWidth() - 2 * presetBarInset, presetBarHeight);
}

void MainAudioProcessorEditor::placeKnob (juce::Component& parent, ParameterSlider& knob,
                                          Parameter* parameter, juce::Rectangle<int> bounds)
{
    knob.Assign (parameter, juce::Slider::RotaryVerticalDrag);
    knob.addListener (this);
    knob.setBounds (bounds);
    parent.addAndMakeVisible (knob);
}

void MainAudioProcessorEditor::placeBackground (juce::Component& panel, juce::DrawableRectangle& background)
{
    layout::placeRectangle (panel, background, { 0.0f, 0.0f, knobSize, (float) panelHeight }, cornerSize,
                            palette::panelBackground);
}

void MainAudioProcessorEditor::buildFilterPanel (juce::Component& panel, juce::DrawableRectangle& background,
                                                 juce::Label& title, const juce::String& titleText,
                                                 juce::Label& frequencyLabel, juce::Label& resonanceLabel,
                                                 juce::Label& modeLabel, ParameterSlider& frequencyKnob,
                                                 ParameterSlider& resonanceKnob, ParameterSlider& modeKnob,
                                                 Parameter* frequency, Parameter* resonance, Parameter* mode)
{
    const int width = (int) knobSize;
    placeBackground (panel, background);
    placeLabel (panel, title, titleText, { 0, margin / 2, width, labelHeight });
    placeLabel (panel, frequencyLabel, "Frequency", { 0, margin + labelHeight + 5, width, labelHeight });
    placeLabel (panel, resonanceLabel, "Resonance", { 0, margin + 172, width, labelHeight });
    placeLabel (panel, modeLabel, "Mode", { 0, margin + 322, width, labelHeight });

    // The three large knobs are centred on y = 100, 250 and 400.
    placeKnob (panel, frequencyKnob, frequency, { 0, 100 - halfKnob, width, width });
    placeKnob (panel, resonanceKnob, resonance, { 0, 250 - halfKnob, width, width });
    placeKnob (panel, modeKnob, mode, { 0, 400 - halfKnob, width, width });
}

void MainAudioProcessorEditor::buildFilterSwitches()
{
    placeLabel (mainArea, linkLabel, "Link", { 96, 79, 50, labelHeight });
    linkButton.setBounds (109, 95, toggleSize, toggleSize);
    linkButton.addListener (this);
    mainArea.addAndMakeVisible (linkButton);

    // The filter character sits between the resonance knobs, as Link sits between the
    // frequency knobs: it is what turns both resonance controls into grunge.
    placeLabel (mainArea, filterModeLabel, "Ladder", { 96, 229, 50, labelHeight });
    filterModeLabel.setInterceptsMouseClicks (false, false);
    filterModeButton.setBounds (109, 245, toggleSize, toggleSize);
    filterModeButton.addListener (this);
    mainArea.addAndMakeVisible (filterModeButton);
}

void MainAudioProcessorEditor::buildBottomRow()
{
    // Three toggles share the narrow window's width, so each can be reached before the side
    // area opens.
    const int y = windowHeight - labelHeight - margin;
    constexpr int column = 86;
    constexpr int labelWidth = 64;
    const std::pair<juce::ToggleButton*, juce::Label*> toggles[] = { { &showLfosButton, &showLfosLabel },
                                                                     { &stepsweepButton, &stepsweepLabel },
                                                                     { &responseButton, &responseLabel } };
    const char* const captions[] = { "Show LFOs", "Stepsweep", "Response" };

    for (int i = 0; i < 3; ++i)
    {
        auto& [button, label] = toggles[i];
        button->setBounds (margin - 3 + column * i, y, toggleSize, toggleSize);
        button->addListener (this);
        addAndMakeVisible (*button);
        placeLabel (*this, *label, captions[i], { margin + 19 + column * i, y, labelWidth, toggleSize },
                    juce::Justification::left);
        label->setInterceptsMouseClicks (false, false);
    }
}

void MainAudioProcessorEditor::assignColourZones()
{
    const knob::ZoneMap travel{ { 1.0f, palette::frequencyZone } };
    const knob::ZoneMap resonance{ { 0.5f, palette::resonanceLow },
                                   { 0.8f, palette::resonanceHigh },
                                   { 1.0f, palette::resonanceExtreme } };

    for (auto* knob : { &highpassFrequencyKnob, &lowpassFrequencyKnob, &highpassModeKnob, &lowpassModeKnob })
        lookAndFeel.setColorZones (knob, travel);

    lookAndFeel.setColorZones (&highpassResonanceKnob, resonance);
    lookAndFeel.setColorZones (&lowpassResonanceKnob, resonance);
}

void MainAudioProcessorEditor::ResizeMainWindow()
{
    for (auto& panel : lfoPanel)
    {
        resolvePanelVisibility();
        panel.setVisible (lfoVisible);
    }

    for (auto& panel : stepsweepPanel)
    {
        resolvePanelVisibility();
        panel.setVisible (sequencerVisible);
    }

    resolvePanelVisibility();
    responseView.setVisible (responseVisible);
    audioProcessor.editorSettings.SetResponseOpen (responseVisible);

    applyZoom();
    const auto scale = (double) zoomScale();
    setSize ((int) std::lround (unzoomedWidth() * scale), (int) std::lround (windowHeight * scale));
}

void MainAudioProcessorEditor::setLfoVisibility (bool show)
{
    lfoVisible = show;
    sequencerVisible = false;
    responseVisible = false;
}

void MainAudioProcessorEditor::setSequencerVisibility (bool show)
{
    lfoVisible = false;
    sequencerVisible = show;
    responseVisible = false;
}

void MainAudioProcessorEditor::setResponseVisibility (bool show)
{
    lfoVisible = false;
    sequencerVisible = false;
    responseVisible = show;
}
