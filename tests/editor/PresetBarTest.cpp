// The editor's preset controls: stepping, the menu, loading as a host sees it, the modified
// mark and saving.
#include "EditorFixture.h"
#include "base/PresetParameters.h"
#include "plugin/FactoryPresets.h"

#include <cstdlib>

namespace
{
// What a host hears of parameter changes: the gestures and the values between them.
struct HostRecorder : juce::AudioProcessorListener
{
    // One listener call: a gesture begin, a value, or a gesture end, with the parameter index;
    // begin and end carry 0.
    struct Event
    {
        char kind; // 'b'egin, 'v'alue, 'e'nd
        int index;
        float value;
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        events.push_back ({ 'v', index, value });
    }
    // Other processor changes are not recorded, so events hold only gestures and values.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'b', index, 0.0f });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ 'e', index, 0.0f });
    }

    std::vector<Event> events;
};

class PresetControls : public EditorFixture
{
protected:
    // Set before openEditor, and unset only after the base TearDown has closed the editor.
    void SetUp() override
    {
        // The user folder of these tests, never the real one.
        setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
        openEditor();
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        unsetenv ("XDG_DATA_HOME");
        dataHome.deleteRecursively();
    }

    PresetBar& bar() { return editor->presetBar; }

    // Linear search by name; throws when no factory preset has it, which fails the test.
    static size_t factoryIndexOf (const juce::String& name)
    {
        const auto& presets = kestrin::FactoryPresets();
        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i].name == name)
                return i;
        throw std::runtime_error ("no factory preset " + name.toStdString());
    }

    // A fresh temp path used as the data home; TearDown deletes it with anything saved under it.
    const juce::File dataHome = juce::File::createTempFile ("preset-bar");
};

// Next from Default goes to the first factory preset; previous from the first wraps to the last,
// and next from the last back to the first.
TEST_F (PresetControls, ArrowsStepThroughThePresetsAndWrapAround)
{
    const auto& factory = kestrin::FactoryPresets();
    EXPECT_EQ (bar().DisplayedName(), "Default");
    EXPECT_TRUE (bar().isShowing() || bar().isVisible());

    bar().nextButton.onClick();
    EXPECT_EQ (bar().DisplayedName(), factory[0].name);
    bar().nextButton.onClick();
    EXPECT_EQ (bar().DisplayedName(), factory[1].name);
    EXPECT_TRUE (kestrin::MatchesSettings (processor, *factory[1].settings));

    bar().previousButton.onClick();
    bar().previousButton.onClick();
    EXPECT_EQ (bar().DisplayedName(), factory.back().name);
    bar().nextButton.onClick();
    EXPECT_EQ (bar().DisplayedName(), factory.front().name);
}

TEST_F (PresetControls, MenuListsCategoriesThenUserPresetsThenSave)
{
    bar().Store().UserFolder().createDirectory();
    // A truncated XML file, to be listed as unreadable and disabled beside the valid Mine.
    bar().Store().UserFolder().getChildFile ("Broken.xml").replaceWithText ("<settings hp_freq=");
    bar()
        .Store()
        .UserFolder()
        .getChildFile ("Mine.xml")
        .replaceWithText (kestrin::PresetText (*kestrin::CaptureSettings (processor), {}));

    const auto menu = bar().BuildMenu();
    juce::StringArray top, categories;
    for (const auto& category : kestrin::FactoryPresets())
        categories.addIfNotAlreadyThere (category.category);

    std::map<juce::String, bool> enabled;
    // Only top-level items are read, so each category submenu counts once; separators stay out of
    // top but land in enabled under their empty text.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (! item.isSeparator)
            top.add (item.text);
        enabled[item.text] = item.isEnabled;
    }

    // Expected order: factory categories as they first appear, then the user files, then the save
    // item.
    juce::StringArray expected (categories);
    expected.addArray (juce::StringArray{ "Broken (unreadable)", "Mine", PresetBar::saveItemText });
    EXPECT_EQ (top, expected);
    EXPECT_FALSE (enabled["Broken (unreadable)"]);
    EXPECT_TRUE (enabled["Mine"]);
}

TEST_F (PresetControls, LoadingFromTheMenuReachesTheHostAsGesturesForEveryParameter)
{
    HostRecorder host;
    processor.addListener (&host);
    const auto& preset = kestrin::FactoryPresets()[factoryIndexOf ("Grunge Crunch")];

    // Factory items are numbered from firstFactoryItem by their index in FactoryPresets.
    bar().MenuItemChosen (PresetBar::firstFactoryItem + (int) factoryIndexOf ("Grunge Crunch"));
    processor.removeListener (&host);

    EXPECT_EQ (bar().DisplayedName(), "Grunge Crunch");
    const auto& parameters = processor.getParameters();
    // Each parameter yields exactly begin, value, end, in parameter order, so the list is three
    // times the parameter count.
    ASSERT_EQ (host.events.size(), (size_t) parameters.size() * 3);

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto* events = &host.events[(size_t) i * 3];
        EXPECT_EQ (events[0].kind, 'b');
        EXPECT_EQ (events[1].kind, 'v');
        EXPECT_EQ (events[2].kind, 'e');
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (events[k].index, i);

        const auto& withID = dynamic_cast<juce::AudioProcessorParameterWithID&> (*parameters[i]);
        // The value a host hears is the one the preset gives that parameter by its ID.
        EXPECT_FLOAT_EQ (events[1].value, kestrin::PresetValueFor (*preset.settings, withID))
            << withID.getParameterID();
    }
}

TEST_F (PresetControls, NameIsMarkedOnceAParameterMoves)
{
    bar().MenuItemChosen (PresetBar::firstFactoryItem + (int) factoryIndexOf ("Telephone"));
    // RefreshName recomputes the shown name; the mark appears after a change and goes once the
    // knob is turned back to its old value.
    bar().RefreshName();
    EXPECT_EQ (bar().DisplayedName(), "Telephone");

    const auto before = editor->highpassResonanceKnob.getValue();
    turn (editor->highpassResonanceKnob, 0.6);
    bar().RefreshName();
    EXPECT_EQ (bar().DisplayedName(), juce::String ("Telephone") + PresetBar::modifiedMark);

    turn (editor->highpassResonanceKnob, before);
    bar().RefreshName();
    EXPECT_EQ (bar().DisplayedName(), "Telephone");

    // A new editor on the same processor shows the same preset.
    openEditor();
    EXPECT_EQ (bar().DisplayedName(), "Telephone");

    // So does an editor on a processor that a host restored from a project.
    juce::MemoryBlock project;
    processor.getStateInformation (project);
    editor.reset();
    MainAudioProcessor restored;
    // The preset's name survives the saved state, so a bar built on the restored processor alone
    // shows it.
    restored.setStateInformation (project.getData(), (int) project.getSize());
    EXPECT_EQ (PresetBar (restored).DisplayedName(), "Telephone");
}

TEST_F (PresetControls, SaveAsksForANameAndBeforeReplacing)
{
    int questions = 0;
    bool replace = false;
    // Both dialogs are stubs: the name is always My Band, and replacing happens only once replace
    // is set.
    bar().askForName = [] (std::function<void (const juce::String&)> onName) { onName ("My Band"); };
    bar().askToReplace = [&] (const juce::String& name, std::function<void()> onReplace)
    {
        ++questions;
        EXPECT_EQ (name, "My Band");
        if (replace)
            onReplace();
    };

    automate (processor.hpFreq, 0.3f);
    bar().MenuItemChosen (PresetBar::saveItem);
    const auto file = bar().Store().UserPresetFile ("My Band");
    ASSERT_TRUE (file.existsAsFile());
    // The first save finds no file, so nothing is asked.
    EXPECT_EQ (questions, 0);
    EXPECT_EQ (bar().DisplayedName(), "My Band");

    automate (processor.hpFreq, 0.7f);
    bar().MenuItemChosen (PresetBar::saveItem);
    EXPECT_EQ (questions, 1);
    // Asked but declined: the file keeps the first save's 0.3.
    EXPECT_DOUBLE_EQ (kestrin::ReadPresetFile (file).settings->getDoubleAttribute ("hp_freq"), 0.3);

    replace = true;
    bar().MenuItemChosen (PresetBar::saveItem);
    EXPECT_EQ (questions, 2);
    EXPECT_DOUBLE_EQ (kestrin::ReadPresetFile (file).settings->getDoubleAttribute ("hp_freq"), 0.7);

    // The saved preset is next after the last factory preset.
    bar().MenuItemChosen (PresetBar::firstFactoryItem);
    // From the first factory preset, previous wraps to the user preset, which sits after the last
    // factory one.
    bar().previousButton.onClick();
    EXPECT_EQ (bar().DisplayedName(), "My Band");
}
} // namespace
