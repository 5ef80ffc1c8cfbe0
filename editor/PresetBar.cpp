/*
 * Drives the preset controls: the arrows and the menu's preset items end in Load, and the menu's
 * save item in SaveAs. Both move or capture the processor's parameters and record the choice in
 * processor.presetSelection. RefreshName compares that selection's stored settings with the live
 * parameters to show the name with or without the modified mark. The menu is rebuilt on each click
 * after a rescan of the store, and its item ids tell which list a choice came from. Dialog and
 * menu callbacks hold SafePointers and check them before reaching the bar.
 */
#include "editor/PresetBar.h"

#include "base/PresetParameters.h"
#include "editor/EditorPalette.h"
#include "plugin/FactoryPresets.h"

namespace
{
constexpr int arrowWidth = 20;
// The button text takes this share of the button's height: a 20 pixel bar gets a 17 point font.
constexpr float fontShareOfHeight = 0.85f;
constexpr auto unreadableSuffix = " (unreadable)";

// The name alone is not enough, since a factory preset and a user preset may share one; the
// factory flag tells them apart.
bool samePreset (const kestrin::PresetFile& preset, const PresetSelection& selection)
{
    return preset.name == selection.name && preset.IsFactory() == selection.factory;
}
} // namespace

juce::Font PresetBar::FlatLook::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return juce::Font ((float) buttonHeight * fontShareOfHeight);
}

PresetBar::PresetBar (MainAudioProcessor& processorToEdit)
    : processor (processorToEdit)
{
    setLookAndFeel (&flatLook);

    for (auto* button : { &previousButton, &nextButton, &nameButton })
    {
        button->setColour (juce::TextButton::buttonColourId, palette::panelBackground);
        button->setColour (juce::TextButton::textColourOffId, palette::titleText);
        button->setColour (juce::ComboBox::outlineColourId, palette::titleBar);
        // Connected edges on both sides draw square ends, so the three buttons join into one
        // strip.
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        addAndMakeVisible (*button);
    }

    previousButton.setTooltip ("Previous preset");
    nextButton.setTooltip ("Next preset");
    previousButton.onClick = [this] { Step (-1); };
    nextButton.onClick = [this] { Step (1); };
    nameButton.onClick = [this]
    {
        // itemId 0 means the menu was dismissed without a choice.
        BuildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (nameButton),
                                   [safe = juce::Component::SafePointer<PresetBar> (this)] (int itemId)
                                   {
                                       if (safe != nullptr && itemId != 0)
                                           safe->MenuItemChosen (itemId);
                                   });
    };

    askForName = [this] (std::function<void (const juce::String&)> onName) { askForNameInDialog (onName); };
    askToReplace = [this] (const juce::String& name, std::function<void()> onReplace)
    { askToReplaceInDialog (name, onReplace); };

    // Adopting first lets the name shown at opening be a preset's name, with no mark, when the
    // restored parameters equal it.
    adoptMatchingPreset();
    RefreshName();
}

void PresetBar::adoptMatchingPreset()
{
    // A host that restored a project knows nothing of preset names: where the setting is one
    // of the presets unchanged, the editor names it.
    auto& selection = processor.presetSelection;
    // A selection that still matches is kept; otherwise the loop below could swap it for an
    // earlier preset with identical settings.
    if (selection.settings != nullptr && kestrin::MatchesSettings (processor, *selection.settings))
        return;

    for (const auto* preset : store.Browsable())
    {
        if (kestrin::MatchesSettings (processor, *preset->settings))
        {
            selection.Select (preset->name, preset->IsFactory(), preset->settings);
            return;
        }
    }
}

void PresetBar::askForNameInDialog (std::function<void (const juce::String&)> onName)
{
    nameDialog = std::make_unique<juce::AlertWindow> (
        "Save preset", "Name of the preset:", juce::MessageBoxIconType::NoIcon, this);
    nameDialog->addTextEditor ("name", processor.presetSelection.name);
    nameDialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    nameDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    nameDialog->enterModalState (
        true, juce::ModalCallbackFunction::create (
                  [safe = juce::Component::SafePointer<PresetBar> (this), onName] (int result)
                  {
                      // The text is read from the dialog itself, so nothing is done once either
                      // the bar or the dialog is gone.
                      if (safe == nullptr || safe->nameDialog == nullptr)
                          return;
                      const auto name = safe->nameDialog->getTextEditorContents ("name").trim();
                      // Reset only after the text is read, since the text lives in the dialog.
                      safe->nameDialog.reset();
                      // Result 1 is Save (or Return); a name that is empty after trimming is
                      // dropped.
                      if (result == 1 && name.isNotEmpty())
                          onName (name);
                  }));
}

void PresetBar::askToReplaceInDialog (const juce::String& name, std::function<void()> onReplace)
{
    juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::QuestionIcon, "Replace preset",
        "A preset named \"" + name + "\" exists. Replace it?", "Replace", "Cancel", this,
        juce::ModalCallbackFunction::create (
            [safe = juce::Component::SafePointer<PresetBar> (this), onReplace] (int result)
            {
                // Result 0 is Cancel (or Escape), which leaves the existing preset alone.
                if (safe != nullptr && result != 0)
                    onReplace();
            }));
}

PresetBar::~PresetBar()
{
    // The look and feel is detached before the member flatLook is destroyed.
    setLookAndFeel (nullptr);
}

void PresetBar::resized()
{
    auto area = getLocalBounds();
    previousButton.setBounds (area.removeFromLeft (arrowWidth));
    nextButton.setBounds (area.removeFromRight (arrowWidth));
    nameButton.setBounds (area);
}

void PresetBar::RefreshName()
{
    // No settings stand for the defaults, which an empty element gives every parameter.
    static const juce::XmlElement defaults ("settings");
    const auto& selection = processor.presetSelection;
    const auto modified = ! kestrin::MatchesSettings (
        processor, selection.settings != nullptr ? *selection.settings : defaults);
    const auto text = selection.name + (modified ? modifiedMark : "");

    // RefreshName also runs on the timer, so the text is set only when it changed.
    if (nameButton.getButtonText() != text)
        nameButton.setButtonText (text);
}

void PresetBar::Load (const kestrin::PresetFile& preset)
{
    // An unreadable preset leaves both the parameters and the selection as they were.
    if (! preset.IsReadable())
        return;

    kestrin::ApplySettingsWithGestures (processor, *preset.settings);

    auto& selection = processor.presetSelection;
    selection.Select (preset.name, preset.IsFactory(), preset.settings);
    RefreshName();
}

void PresetBar::Step (int direction)
{
    const auto presets = store.Browsable();
    if (presets.empty())
        return;

    const auto count = (int) presets.size();
    int current = -1;
    // Matching uses both name and factory flag; if several entries match, the last one wins.
    for (int i = 0; i < count; ++i)
        if (samePreset (*presets[(size_t) i], processor.presetSelection))
            current = i;

    // From a setting that is no preset in the list, the arrows start at either end.
    const auto next =
        current < 0 ? (direction > 0 ? 0 : count - 1) : (current + direction % count + count) % count;
    // With five presets, current 0 and direction -1 give (0 - 1 + 5) % 5 = 4, the last; current 4
    // and direction 1 give 0, the first.
    Load (*presets[(size_t) next]);
}

juce::PopupMenu PresetBar::BuildMenu()
{
    // The rescan picks up user presets added or removed since the last opening; MenuItemChosen
    // indexes the same list, so ids stay valid until the next rescan.
    store.Rescan();
    juce::PopupMenu menu;
    const auto& factory = kestrin::FactoryPresets();

    // Each pass gathers one run of consecutive entries sharing a category; the inner loop advances
    // i, so the outer loop has no increment.
    for (size_t i = 0; i < factory.size();)
    {
        juce::PopupMenu category;
        const auto& name = factory[i].category;
        for (; i < factory.size() && factory[i].category == name; ++i)
            category.addItem ((int) i + firstFactoryItem, factory[i].name, true,
                              samePreset (factory[i], processor.presetSelection));
        menu.addSubMenu (name, category);
    }

    const auto& user = store.UserPresets();
    if (! user.empty())
        menu.addSeparator();

    for (size_t i = 0; i < user.size(); ++i)
    {
        const auto& preset = user[i];
        // Unreadable presets stay listed, disabled and marked, so the user still sees the file is
        // there.
        menu.addItem ((int) i + firstUserItem,
                      preset.IsReadable() ? preset.name : preset.name + unreadableSuffix, preset.IsReadable(),
                      samePreset (preset, processor.presetSelection));
    }

    menu.addSeparator();
    menu.addItem (saveItem, saveItemText);
    return menu;
}

void PresetBar::MenuItemChosen (int itemId)
{
    const auto& factory = kestrin::FactoryPresets();
    const auto& user = store.UserPresets();

    // User ids are also above firstFactoryItem, so the user range must be tested before the
    // factory range.
    if (itemId == saveItem)
        AskForNameAndSave();
    else if (itemId >= firstUserItem && itemId - firstUserItem < (int) user.size())
        Load (user[(size_t) (itemId - firstUserItem)]);
    else if (itemId >= firstFactoryItem && itemId - firstFactoryItem < (int) factory.size())
        Load (factory[(size_t) (itemId - firstFactoryItem)]);
}

void PresetBar::AskForNameAndSave()
{
    askForName (
        [safe = juce::Component::SafePointer<PresetBar> (this)] (const juce::String& name)
        {
            if (safe != nullptr)
                safe->SaveAs (name);
        });
}

void PresetBar::SaveAs (const juce::String& name)
{
    // A new name is saved at once; an existing one waits for the user to confirm the replacement.
    if (! store.UserPresetExists (name))
    {
        saveNow (name);
        return;
    }

    askToReplace (name,
                  [safe = juce::Component::SafePointer<PresetBar> (this), name]
                  {
                      if (safe != nullptr)
                          safe->saveNow (name);
                  });
}

void PresetBar::saveNow (const juce::String& name)
{
    // Captured as a shared pointer so the selection can hold the very settings written to disk.
    std::shared_ptr<const juce::XmlElement> settings = kestrin::CaptureSettings (processor);
    // A failed save leaves the selection and the shown name unchanged.
    if (! store.Save (name, *settings))
        return;

    auto& selection = processor.presetSelection;
    // The name is read back from the store's file for that name, and with the saved settings as
    // the selection, RefreshName shows no modified mark.
    selection.Select (store.UserPresetFile (name).getFileNameWithoutExtension(), false, settings);
    RefreshName();
}
