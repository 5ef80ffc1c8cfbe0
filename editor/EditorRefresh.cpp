#include "editor/PluginEditor.h"

#include <cmath>

// The 30 Hz refresh: automation, program changes and state loads reach the window only
// through here, and so do the LFO positions and the step lights the audio thread publishes.

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr int indicatorSize = 11;
constexpr int ticksPerFullRepaint = 4096;
constexpr int presetBarTickDivider = 3;
constexpr double stepLightHoldSeconds = 0.2;
constexpr int grungeMode = 1;

void show (ParameterSlider& knob, const juce::AudioParameterFloatKestrin* parameter)
{
    if (parameter != nullptr)
        knob.setValue ((double) parameter->get(), juce::dontSendNotification);
}
} // namespace

void MainAudioProcessorEditor::RefreshTick()
{
    updateAllParameters();
    moveLfoIndicators();
    updateStepLights();
    refreshLamps();
    const auto ranges = FindModulationRanges (audioProcessor);
    updateKnobMarkers (ranges);

    if (responseVisible)
        responseView.Refresh (ranges);

    // The preset name's modified mark needs no more than a third of the rate.
    if (timerTicks % presetBarTickDivider == 0)
        presetBar.RefreshName();

    // The editor's own painting changes only with the lamps; a rare full repaint is a
    // safety net for anything else.
    if (timerTicks == 0)
        repaint();

    timerTicks = (timerTicks + 1) % ticksPerFullRepaint;
}

void MainAudioProcessorEditor::updateAllParameters()
{
    auto& p = audioProcessor;

    show (highpassFrequencyKnob, p.hpFreq);
    show (lowpassFrequencyKnob, p.lpFreq);
    show (highpassResonanceKnob, p.hpReso);
    show (lowpassResonanceKnob, p.lpReso);
    show (highpassModeKnob, p.hpMode);
    show (lowpassModeKnob, p.lpMode);
    show (inertiaKnob, p.inertia);

    linkButton.setToggleState (p.linkFrequencies->get(), juce::dontSendNotification);
    showLfosButton.setToggleState (lfoVisible, juce::dontSendNotification);
    stepsweepButton.setToggleState (sequencerVisible, juce::dontSendNotification);
    responseButton.setToggleState (responseVisible, juce::dontSendNotification);

    // A field being typed into is left alone until Return or a click elsewhere.
    if (p.seqOffset != nullptr && ! offsetEditor.hasKeyboardFocus (false))
        offsetEditor.setText (p.seqOffset->getCurrentValueAsText().trim(), false);

    show (randomAmountHpKnob, p.randomHpAmount);
    show (randomAmountLpKnob, p.randomLpAmount);

    for (size_t i = 0; i < (size_t) numLfos; ++i)
    {
        show (lfoSpeedKnob[i], p.lfoSpeed[i]);
        show (lfoModeKnob[i], p.lfoMode[i]);
        show (lfoPhaseKnob[i], p.lfoPhase[i]);
        show (lfoShapeKnob[i], p.lfoShape[i]);
        show (lfoCurveKnob[i], p.lfoCurve[i]);
        show (lfoSyncKnob[i], p.lfoSyncType[i]);
        show (lfoHpFreqKnob[i], p.lfoToHpFreq[i]);
        show (lfoLpFreqKnob[i], p.lfoToLpFreq[i]);
        show (lfoHpResoKnob[i], p.lfoToHpReso[i]);
        show (lfoLpResoKnob[i], p.lfoToLpReso[i]);
        show (lfoLfoKnob[i], p.lfoToLfo[i]);
    }

    for (size_t k = 0; k < (size_t) numSteps; ++k)
    {
        show (stepHpKnob[k], p.seqToHpFreq[k]);
        show (stepLpKnob[k], p.seqToLpFreq[k]);
    }

    // The ladder's resonance control drives its stages rather than adding a peak.
    const bool ladder = p.filterMode->GetMode() == grungeMode;
    const juce::String caption = ladder ? "Grunge" : "Resonance";
    highpassResonanceLabel.setText (caption, juce::dontSendNotification);
    lowpassResonanceLabel.setText (caption, juce::dontSendNotification);
    filterModeButton.setToggleState (ladder, juce::dontSendNotification);
}

void MainAudioProcessorEditor::updateLfoModeKnob (int lfo)
{
    const bool synced = audioProcessor.isLfoTempoSynced (lfo);
    lfoSpeedKnob[(size_t) lfo].setVisible (! synced);
    lfoModeKnob[(size_t) lfo].setVisible (synced);
}

void MainAudioProcessorEditor::moveLfoIndicators()
{
    // The squares show only while the processor keeps recalculating, i.e. while something
    // moves; once everything has settled they vanish.
    const bool pending = audioProcessor.recalcPending.load (relaxed);
    const auto travel = knobSize - 8.0f - (float) indicatorSize;
    const auto y = (float) (panelHeight - margin - 13);

    for (int lfo = 0; lfo < numLfos; ++lfo)
    {
        auto output = audioProcessor.GetLfoDisplayOutput (lfo);
        output = std::isfinite (output) ? juce::jlimit (-1.0f, 1.0f, output) : 0.0f;

        const auto x = (output * 0.5f + 0.5f) * travel + 4.0f;
        auto& indicator = lfoIndicator[(size_t) lfo];
        indicator.setRectangle (juce::Rectangle<float> (x, y, (float) indicatorSize, (float) indicatorSize));
        indicator.setVisible (pending);
    }
}

void MainAudioProcessorEditor::updateStepLights()
{
    resolvePanelVisibility();

    // The lights go out once the processor has not been asked to recalculate for a moment
    // of processed audio, i.e. when the transport stopped.
    const double holdSamples = audioProcessor.GetValidatedSampleRate() *
                               audioProcessor.oversamplingFactor.load (relaxed) * stepLightHoldSeconds;
    const bool recent = (double) audioProcessor.samplesSinceRecalc.load (relaxed) < holdSamples;

    for (size_t k = 0; k < (size_t) numSteps; ++k)
        stepLeds[k].setVisible (sequencerVisible && recent && audioProcessor.stepGates[k].load (relaxed));
}

void MainAudioProcessorEditor::updateKnobMarkers (const ControlRanges& ranges)
{
    const std::pair<ParameterSlider*, ModulatedControls::Control> knobs[] = {
        { &highpassFrequencyKnob, ModulatedControls::hpFreq },
        { &lowpassFrequencyKnob, ModulatedControls::lpFreq },
        { &highpassResonanceKnob, ModulatedControls::hpReso },
        { &lowpassResonanceKnob, ModulatedControls::lpReso },
    };

    for (const auto& [knob, control] : knobs)
    {
        const auto value = audioProcessor.modulatedControls.Get (control);
        const bool show = ranges[(size_t) control].routed && std::isfinite (value);
        knob->ShowModulatedValue (show ? std::optional<float> (juce::jlimit (0.0f, 1.0f, value))
                                       : std::nullopt);
    }
}
