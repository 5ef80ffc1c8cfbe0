#pragma once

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

    // Called by the editor's timer while shown: takes the newest design, spectrum and knob
    // positions and repaints.
    void Refresh();

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    // Geometry, in this component's coordinates.
    juce::Rectangle<float> GetPlotArea() const;
    float XForFrequency (double hz) const;
    double FrequencyForX (float x) const;
    float YForGain (float db) const;
    juce::Point<float> GetHandlePosition (Side side) const;

    const ChainResponse& GetResponse() const { return response; }
    const chain::Design& GetDesign() const { return design; }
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

    void paintStaticLayer (juce::Graphics& g, juce::Rectangle<float> plot);
    void paintBackground (juce::Graphics& g) const;
    void paintGrid (juce::Graphics& g, juce::Rectangle<float> plot) const;
    void paintSpectrum (juce::Graphics& g, juce::Rectangle<float> plot) const;
    void paintModulation (juce::Graphics& g, juce::Rectangle<float> plot) const;
    void paintCurves (juce::Graphics& g, juce::Rectangle<float> plot) const;
    void paintHandles (juce::Graphics& g) const;
    void paintLadderNote (juce::Graphics& g, juce::Rectangle<float> plot) const;
    juce::Path curvePath (const std::vector<float>& db, size_t stride) const;

    MainAudioProcessor& processor;
    ChainResponse response;
    chain::Design design;
    SpectrumAnalyser spectrum;
    ControlRanges ranges;
    juce::Image staticLayer;
    int staticLayerScale = 0;
    ControlRanges staticLayerRanges;
    bool linkedDrag = false;
    int draggedSide = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResponseView)
};
