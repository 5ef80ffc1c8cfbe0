#include "EditorFixture.h"
#include "HostXErrorHandler.h"

namespace
{
// Needs a display (the test program is also run under its own Xvfb): keyboard focus exists
// only for a window on screen.
class EditorWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";

        InstallHostXErrorHandler();
        openEditor().addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        editor->setVisible (true);
    }

    // A right-click as the editor hears it: directly, or as listener of its panels' clicks.
    static juce::MouseEvent rightClickOn (juce::Component& target)
    {
        return mouseEventOn (target, { 20.0f, 20.0f }, juce::ModifierKeys::rightButtonModifier);
    }
};

TEST_F (EditorWindow, AFocusedOffsetFieldIsNotOverwrittenUntilReturn)
{
    click (editor->stepsweepButton);
    editor->offsetEditor.grabKeyboardFocus();
    ASSERT_TRUE (editor->offsetEditor.hasKeyboardFocus (false));

    editor->offsetEditor.setText ("12", false);
    automate (processor.seqOffset, 0.75f);
    editor->RefreshTick();
    EXPECT_EQ (editor->offsetEditor.getText(), "12");

    editor->textEditorReturnKeyPressed (editor->offsetEditor);
    EXPECT_FALSE (editor->offsetEditor.hasKeyboardFocus (false));
    editor->RefreshTick();
    EXPECT_EQ (editor->offsetEditor.getText(), "+12");
}

TEST_F (EditorWindow, ARightClickOnABackgroundOffersTheZoom)
{
    juce::Component* const backgrounds[] = { editor.get(), &editor->mainArea, &editor->highpassPanel };
    for (auto* background : backgrounds)
    {
        editor->mouseDown (rightClickOn (*background));
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << background->getName();
        // Dismissed menus go away on the message loop.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }

    // Controls keep their own right-clicks.
    editor->mouseDown (rightClickOn (editor->highpassFrequencyKnob));
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}
} // namespace
