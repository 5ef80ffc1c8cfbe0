/*
 * Sets the window to its narrow unzoomed size and fills it with one flat colour.
 */
#include "PluginEditor.h"

#include "plugin/PluginProcessor.h"

MainAudioProcessorEditor::MainAudioProcessorEditor (MainAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner)
{
    setSize (266, 546);
}

void MainAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff404040));
}
