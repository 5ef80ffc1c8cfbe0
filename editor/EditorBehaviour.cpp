#include "editor/PluginEditor.h"

#include <cstdlib>

// What the controls do when used. The editor changes the sound only through the parameters,
// plus the recalculation request that makes the audio thread pick a change up at once. Every
// parameter write is a change gesture: a knob's lasts as long as its drag (ParameterSlider),
// a click on a button or a typed value is one of its own.

namespace
{
constexpr float stepCentre = 0.5f;

// rand() yields 0 .. 2^31 - 1 here; scaling by 2^-31 gives 0 .. <1.
float nextDraw()
{
    constexpr double drawScale = 1.0 / 2147483648.0;
    return (float) ((double) std::rand() * drawScale);
}

// Hosts expect normalised values from a plug-in to stay within 0..1; the parameter would
// clamp anyway, but the host is told the value before that happens.
float toHostRange (float normalised)
{
    return juce::jlimit (0.0f, 1.0f, normalised);
}
} // namespace

void MainAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    auto* knob = dynamic_cast<ParameterSlider*> (slider);

    if (knob == nullptr || knob->parameter == nullptr)
        return;

    const auto value = (float) knob->getValue();
    knob->SendToParameter (value);

    for (int lfo = 0; lfo < numLfos; ++lfo)
    {
        if (knob == &lfoSyncKnob[(size_t) lfo])
        {
            updateLfoModeKnob (lfo);
            audioProcessor.ResetLfo (lfo);
        }
    }

    if (! linkUpdating && linkButton.getToggleState())
        coupleLinkedFrequency (*knob, value);

    audioProcessor.RequestRecalculation();
}

void MainAudioProcessorEditor::coupleLinkedFrequency (const ParameterSlider& movedKnob, float value)
{
    const bool highpassMoved = &movedKnob == &highpassFrequencyKnob;

    if (! highpassMoved && &movedKnob != &lowpassFrequencyKnob)
        return;

    const juce::ScopedValueSetter<bool> guard (linkUpdating, true);

    // Captured after the move, so the first move after linking keeps the distance the
    // knobs had at that moment instead of making the partner jump.
    const auto distance =
        linkdistance::CaptureIfUnset (audioProcessor.linkOffset, (float) (lowpassFrequencyKnob.getValue() -
                                                                          highpassFrequencyKnob.getValue()));

    auto& partner = highpassMoved ? *audioProcessor.lpFreq : *audioProcessor.hpFreq;
    const auto partnerValue = linkdistance::PartnerValue (distance, highpassMoved, value);

    // The partner's gesture opens and closes with the moved knob's.
    if (movedKnob.IsInGesture())
    {
        linkPartnerGesture.Begin (partner);
        linkPartnerGesture.Write (partnerValue);
    }
    else
    {
        WriteInGesture (partner, partnerValue);
    }
}

void MainAudioProcessorEditor::sliderDragEnded (juce::Slider*)
{
    linkPartnerGesture.End();
}

void MainAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    const bool state = button->getToggleState();

    if (button == &linkButton)
    {
        WriteInGesture (*audioProcessor.linkFrequencies, state ? 1.0f : 0.0f);

        // The next linking captures a fresh distance.
        if (! state)
            audioProcessor.linkOffset.store (linkdistance::released, std::memory_order_relaxed);
    }
    else if (button == &randomizeButton)
    {
        randomiseSteps();
    }
    else if (button == &filterModeButton)
    {
        setFilterMode (state);
    }
    else if (button == &showLfosButton)
    {
        setLfoVisibility (state);
        ResizeMainWindow();
    }
    else if (button == &stepsweepButton)
    {
        setSequencerVisibility (state);
        ResizeMainWindow();
    }
    else if (button == &responseButton)
    {
        setResponseVisibility (state);
        ResizeMainWindow();
    }
}

void MainAudioProcessorEditor::setFilterMode (bool ladder)
{
    auto* mode = audioProcessor.filterMode;
    const int steps = mode->GetNumberOfModeStepsAllocated();
    const float ladderPosition = steps > 1 ? 1.0f / (float) (steps - 1) : 1.0f;

    WriteInGesture (*mode, ladder ? ladderPosition : 0.0f);
    audioProcessor.RequestRecalculation();
}

void MainAudioProcessorEditor::randomiseSteps()
{
    nextDraw();

    const bool linked = audioProcessor.linkFrequencies->get();
    const float hpAmount = audioProcessor.randomHpAmount->get();
    const float lpAmount = audioProcessor.randomLpAmount->get();

    for (size_t step = 0; step < (size_t) numSteps; ++step)
    {
        const float a = nextDraw() - 0.5f;
        const float b = linked ? a : nextDraw() - 0.5f;
        WriteInGesture (*audioProcessor.seqToHpFreq[step], a * hpAmount + stepCentre);
        WriteInGesture (*audioProcessor.seqToLpFreq[step], b * lpAmount + stepCentre);
    }

    audioProcessor.RequestRecalculation();
}

void MainAudioProcessorEditor::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Without the focus the timer shows the parameter's own text of what was typed.
    juce::Component::unfocusAllComponents();

    auto* offset = audioProcessor.seqOffset;

    if (offset == nullptr)
        return;

    const float typed = editor.getText().getFloatValue();
    WriteInGesture (*offset,
                    toHostRange ((typed - offset->minValue) / (offset->maxValue - offset->minValue)));
    audioProcessor.RequestRecalculation();
}
