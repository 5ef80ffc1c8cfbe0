#pragma once

#include "plugin/PluginProcessor.h"
#include "plugin/PresetStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The preset controls: the current preset's name (with a mark once a parameter has moved away
// from it), arrows to the previous and next preset, and a menu of the factory presets by
// category, the user's presets and "Save preset…". Loading a preset moves every parameter
// through the host, each inside a change gesture.
class PresetBar : public juce::Component
{
public:
    enum MenuIds
    {
        firstFactoryItem = 1,
        firstUserItem = 10000,
        saveItem = 20000
    };

    static constexpr const char* modifiedMark = " *";
    static constexpr const char* saveItemText = "Save preset\xe2\x80\xa6"; // "Save preset…"

    explicit PresetBar (MainAudioProcessor& processorToEdit);
    ~PresetBar() override;

    void resized() override;

    // The name as shown, with the modified mark when it applies.
    juce::String DisplayedName() const { return nameButton.getButtonText(); }

    void Step (int direction);
    void Load (const kestrin::PresetFile& preset);
    juce::PopupMenu BuildMenu();
    void MenuItemChosen (int itemId);
    // Saves under the name, asking first when a user preset of that name exists.
    void SaveAs (const juce::String& name);
    void AskForNameAndSave();
    // Shows the name with the modified mark as the parameters now stand; the timer calls it too.
    void RefreshName();

    kestrin::PresetStore& Store() { return store; }

private:
    // The bar is lower than the editor's other buttons, whose drawing wants room for a shadow
    // and a pressed offset: it has a flat look of its own.
    struct FlatLook : juce::LookAndFeel_V4
    {
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };

    // Declared before the buttons, so that it outlives them.
    FlatLook flatLook;

public:
    // How the bar asks the user; alert windows by default, replaced by the tests.
    std::function<void (std::function<void (const juce::String&)> onName)> askForName;
    std::function<void (const juce::String& name, std::function<void()> onReplace)> askToReplace;

    juce::TextButton previousButton{ "<" }, nextButton{ ">" }, nameButton;

private:
    void adoptMatchingPreset();
    void askForNameInDialog (std::function<void (const juce::String&)> onName);
    void askToReplaceInDialog (const juce::String& name, std::function<void()> onReplace);
    void saveNow (const juce::String& name);

    MainAudioProcessor& processor;
    kestrin::PresetStore store;
    std::unique_ptr<juce::AlertWindow> nameDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
