#pragma once

#include "base/ChangeGesture.h"
#include "editor/CurveRepaintRegion.h"
#include "editor/ModulationRange.h"
#include "editor/SpectrumAnalyser.h"
#include "plugin/ChainResponse.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainAudioProcessor;

namespace juce
{
class AudioParameterFloatKestrin;
}

// The side area's graph of the filter chain: its magnitude response as the audio thread runs it
// now, each filter's part faintly behind the sum, the range modulation sweeps each cutoff over,
// the output's spectrum, and a handle per filter that moves its frequency sideways and its
// resonance up and down.
class ResponseView : public juce::Component
{
public:
    enum Side
    {
        highpassSide,
        lowpassSide,
        numSides
    };

    static constexpr float topDb = 24.0f;
    static constexpr float bottomDb = -48.0f;
    static constexpr float gridStepDb = 12.0f;

    explicit ResponseView (MainAudioProcessor& processorToShow);
    ~ResponseView() override;

    // Called by the editor's refresh while shown, with the modulation ranges of the knobs as
    // they stand: takes the newest design and spectrum and repaints what moved.
    void Refresh (const ControlRanges& currentRanges);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    // Geometry, in this component's coordinates.
    juce::Rectangle<float> GetPlotArea() const;
    // What a refresh repaints while the routing stays: the plot and the handles around it.
    juce::Rectangle<int> GetRefreshArea() const;
    // What the last refresh asked to be repainted.
    const juce::RectangleList<int>& GetLastRefreshRegion() const { return lastRefreshRegion; }
    float XForFrequency (double hz) const;
    float YForGain (float db) const;
    juce::Point<float> GetHandlePosition (Side side) const;

    const ChainResponse& GetResponse() const { return response; }
    const SpectrumAnalyser& GetSpectrum() const { return spectrum; }

private:
    using Parameter = juce::AudioParameterFloatKestrin;

    struct Handle
    {
        Parameter* frequency;
        Parameter* resonance;
        Parameter* partner; // the other frequency, which Link moves along
    };

    Handle handleFor (Side side) const;
    int handleAt (juce::Point<float> position) const;
    void moveHandle (Side side, juce::Point<float> position);
    void beginGestures (Side side);
    void endGestures();

    void paintBackground (juce::Graphics& g) const;
    void paintGrid (juce::Graphics& g, juce::Rectangle<float> plot) const;
    void paintModulation (juce::Graphics& g, juce::Rectangle<float> plot) const;
    void paintCurves (juce::Graphics& g) const;
    void paintHandles (juce::Graphics& g);
    void paintLadderNote (juce::Graphics& g, juce::Rectangle<float> plot);
    bool showsLadderNote() const;
    juce::Rectangle<float> handleArea (Side side) const;

    void rebuildCurves();
    juce::Path curvePath (const std::vector<float>& db, size_t stride) const;
    juce::Path levelPath() const;

    MainAudioProcessor& processor;
    ChainResponse response;
    chain::Design design;
    SpectrumAnalyser spectrum;
    ControlRanges ranges;
    // What paint() draws, built once a refresh, and where it was drawn.
    std::array<juce::Path, ChainResponse::numParts> partPaths;
    juce::Path sumPath, spectrumPath;
    std::array<juce::Rectangle<float>, numSides> paintedHandles;
    bool ladderNoteShown = false;
    CurveRepaintRegion repaintRegion;
    juce::RectangleList<int> lastRefreshRegion;
    // A drag's gestures: the handle's frequency and resonance, and with Link the partner's.
    ChangeGesture frequencyGesture, resonanceGesture, partnerGesture;
    int draggedSide = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResponseView)
};
