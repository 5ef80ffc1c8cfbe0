#pragma once

#include "editor/KestrinLookAndFeel.h"
#include "editor/ParameterSlider.h"
#include "editor/PresetBar.h"
#include "editor/RefreshClock.h"
#include "editor/ResponseView.h"
#include "plugin/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The plug-in window: two filter panels that are always shown and, to their right, either
// the two LFO panels, the two Stepsweep panels, the response graph or nothing. The whole
// window scales by its zoom: every direct child and the editor's own painting share one
// transform, so the layout code works in unscaled pixels. The controls are public so that
// the tests and the render tool can reach them without a window system.
class MainAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public juce::Slider::Listener,
                                 public juce::Button::Listener,
                                 public juce::TextEditor::Listener
{
public:
    static constexpr int numLfos = MainAudioProcessor::numLfos;
    static constexpr int numSteps = MainAudioProcessor::numSteps;
    static constexpr int numStepsweepPanels = 2;

    static constexpr int narrowWidth = 266;
    static constexpr int wideWidth = 520;
    static constexpr int windowHeight = 546;

    explicit MainAudioProcessorEditor (MainAudioProcessor& processorToEdit);
    ~MainAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    // The 30 Hz refresh: automation, program changes and state loads reach the window only
    // through here.
    void RefreshTick();

    // Shows the side panels the flags ask for and sizes the window to match.
    void ResizeMainWindow();
    // Neither resizes; the caller follows with ResizeMainWindow().
    void setLfoVisibility (bool show);
    void setSequencerVisibility (bool show);
    void setResponseVisibility (bool show);
    // 100, 125, 150, 175 or 200; remembered by the processor for the next editor and the state.
    void SetZoomPercent (int percent);
    int GetZoomPercent() const { return zoomPercent; }
    void showZoomMenu();
    // Copies every parameter into its control without notifications.
    void updateAllParameters();
    // Shows the speed knob of a free LFO or the tempo-length knob of a synced one.
    void updateLfoModeKnob (int lfo);

    juce::Component mainArea;
    juce::Component highpassPanel, lowpassPanel;
    juce::DrawableRectangle highpassBackground, lowpassBackground;
    juce::Label highpassTitle, lowpassTitle;
    juce::Label highpassFrequencyLabel, lowpassFrequencyLabel;
    juce::Label highpassResonanceLabel, lowpassResonanceLabel;
    juce::Label highpassModeLabel, lowpassModeLabel;
    juce::Label linkLabel;
    juce::Label filterModeLabel;
    juce::Label showLfosLabel, stepsweepLabel, responseLabel;
    ParameterSlider highpassFrequencyKnob, highpassResonanceKnob, highpassModeKnob;
    ParameterSlider lowpassFrequencyKnob, lowpassResonanceKnob, lowpassModeKnob;
    // Follows the inertia parameter but is never shown: the parameter changes nothing.
    ParameterSlider inertiaKnob;
    juce::ToggleButton linkButton;
    juce::ToggleButton filterModeButton;
    juce::ToggleButton showLfosButton, stepsweepButton, responseButton;
    std::array<juce::DrawableRectangle, numLfos> lfoBackground, lfoBar, lfoIndicator;
    std::array<juce::DrawableRectangle, numSteps> stepLeds;
    std::array<juce::Component, numLfos> lfoPanel;
    std::array<juce::Label, numLfos> lfoTitle, lfoSpeedLabel, lfoPhaseLabel, lfoCurveLabel, lfoShapeLabel,
        lfoTempoModeLabel, lfoHpFreqLabel, lfoLpFreqLabel, lfoLpResoLabel, lfoHpResoLabel, lfoLfoLabel;
    std::array<ParameterSlider, numLfos> lfoSpeedKnob, lfoModeKnob, lfoPhaseKnob, lfoShapeKnob, lfoCurveKnob,
        lfoSyncKnob, lfoLpFreqKnob, lfoHpFreqKnob, lfoLpResoKnob, lfoHpResoKnob, lfoLfoKnob;
    std::array<juce::Component, numStepsweepPanels> stepsweepPanel;
    std::array<juce::DrawableRectangle, numStepsweepPanels> stepsweepBackground;
    std::array<ParameterSlider, numSteps> stepLpKnob, stepHpKnob;
    ParameterSlider randomAmountHpKnob, randomAmountLpKnob;
    juce::Label stepsweepTitle, offsetLabel;
    juce::TextEditor offsetEditor;
    juce::Label randomAmountHpLabel, randomAmountLpLabel;
    juce::TextButton randomizeButton;
    PresetBar presetBar;
    ResponseView responseView;

    MainAudioProcessor& audioProcessor;
    // Declared after the controls, so it dies first: the destructor detaches it beforehand.
    KestrinLookAndFeel lookAndFeel;

    static constexpr int labelHeight = 17;
    static constexpr int margin = 10;
    static constexpr float cornerSize = 6.0f;
    static constexpr float knobSize = 117.0f;

    bool linkUpdating = false;
    // The partner frequency's gesture while a linked frequency knob is dragged.
    ChangeGesture linkPartnerGesture;
    int panelHeight = 0;
    bool lfoVisible = false;
    bool sequencerVisible = false;
    bool responseVisible = false;
    bool detectPanels = true;
    int timerTicks = 0;
    RefreshClock refreshClock{ [this] { RefreshTick(); } };

private:
    using Parameter = juce::AudioParameterFloatKestrin;

    void resolvePanelVisibility();

    void buildFilterPanel (juce::Component& panel, juce::DrawableRectangle& background, juce::Label& title,
                           const juce::String& titleText, juce::Label& frequencyLabel,
                           juce::Label& resonanceLabel, juce::Label& modeLabel,
                           ParameterSlider& frequencyKnob, ParameterSlider& resonanceKnob,
                           ParameterSlider& modeKnob, Parameter* frequency, Parameter* resonance,
                           Parameter* mode);
    void buildFilterSwitches();
    void buildBottomRow();
    void buildLfoPanel (int lfo);
    void buildStepsweepControls();
    void buildStepRows();
    void assignColourZones();
    void placeKnob (juce::Component& parent, ParameterSlider& knob, Parameter* parameter,
                    juce::Rectangle<int> bounds);
    void placeBackground (juce::Component& panel, juce::DrawableRectangle& background);

    void coupleLinkedFrequency (const ParameterSlider& movedKnob, float value);
    void randomiseSteps();
    void setFilterMode (bool ladder);

    void moveLfoIndicators();
    void updateStepLights();
    void refreshLamps();
    void updateKnobMarkers (const ControlRanges& ranges);
    void applyZoom();
    juce::Rectangle<int> scaled (juce::Rectangle<int> area) const;
    float zoomScale() const;
    // The window's width before the zoom: narrow, or wide while a side panel shows.
    int unzoomedWidth() const;

    int zoomPercent = 100;

    void drawLamp (juce::Graphics& g, juce::Point<int> origin) const;
    juce::Point<int> lampOrigin (const juce::Component& panel) const;
    int litLamps();

    int shownLamps = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAudioProcessorEditor)
};
