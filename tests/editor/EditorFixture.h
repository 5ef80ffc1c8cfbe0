#pragma once

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

// A processor with an editor opened on it, as a host would create them, without a window.
class EditorFixture : public ::testing::Test
{
protected:
    using Parameter = juce::AudioParameterFloatKestrin;

    MainAudioProcessorEditor& openEditor()
    {
        editor = std::make_unique<MainAudioProcessorEditor> (processor);
        return *editor;
    }

    // A change from the host: through the parameter, never through the editor.
    static void automate (juce::AudioProcessorParameter* parameter, float normalised)
    {
        parameter->setValueNotifyingHost (normalised);
    }

    // A knob moved by the user: the slider notifies its listener, the editor.
    static void turn (juce::Slider& knob, double value) { knob.setValue (value, juce::sendNotificationSync); }

    // A button clicked by the user: a toggle flips first, then the listener hears of it.
    void click (juce::Button& button)
    {
        if (button.getClickingTogglesState())
            button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
        else
            editor->buttonClicked (&button);
    }

    // A mouse event on a component as JUCE delivers it to the component's handlers.
    static juce::MouseEvent mouseEventOn (juce::Component& target, juce::Point<float> position,
                                          juce::ModifierKeys buttons, int clicks = 1)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        return { source,  position, buttons, 0.0f,     0.0f, 0.0f,   0.0f, 0.0f,
                 &target, &target,  now,     position, now,  clicks, false };
    }

    void TearDown() override { editor.reset(); }

    MainAudioProcessor processor;
    std::unique_ptr<MainAudioProcessorEditor> editor;
};
