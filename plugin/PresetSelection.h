#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The preset the plug-in was last set to, kept by the processor so that every editor opened
// on it shows the same name. Message thread only; the audio thread never reads it.
struct PresetSelection
{
    static constexpr const char* defaultName = "Default";

    juce::String name = defaultName;
    bool factory = false;
    // The values the preset set; null for the defaults the plug-in starts with.
    std::shared_ptr<const juce::XmlElement> settings;

    void Select (const juce::String& presetName, bool isFactory,
                 std::shared_ptr<const juce::XmlElement> presetSettings)
    {
        name = presetName;
        factory = isFactory;
        settings = std::move (presetSettings);
    }
};
