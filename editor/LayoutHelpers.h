#pragma once

#include "editor/PluginEditor.h"

// Small building blocks shared by the files that lay out the editor.
namespace layout
{
constexpr int halfKnob = (int) (MainAudioProcessorEditor::knobSize * 0.5f);
constexpr int panelPitch = (int) (MainAudioProcessorEditor::margin + MainAudioProcessorEditor::knobSize);

// Side panel 0 and 1 (LFO or Stepsweep) sit to the right of the two filter panels.
constexpr int sidePanelX (int index)
{
    return panelPitch * (index + 2);
}

inline void placeLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
                        juce::Rectangle<int> bounds,
                        juce::Justification justification = juce::Justification::centred)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (justification);
    label.setBounds (bounds);
    parent.addAndMakeVisible (label);
}

inline void placeRectangle (juce::Component& parent, juce::DrawableRectangle& rectangle,
                            juce::Rectangle<float> bounds, float corner, juce::Colour colour)
{
    rectangle.setRectangle (bounds);
    rectangle.setCornerSize ({ corner, corner });
    rectangle.setFill (colour);
    parent.addAndMakeVisible (rectangle);
}
} // namespace layout
