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
};

TEST_F (EditorWindow, AFocusedOffsetFieldIsNotOverwrittenUntilReturn)
{
    click (editor->stepsweepButton);
    editor->offsetEditor.grabKeyboardFocus();
    ASSERT_TRUE (editor->offsetEditor.hasKeyboardFocus (false));

    editor->offsetEditor.setText ("12", false);
    automate (processor.seqOffset, 0.75f);
    editor->timerCallback();
    EXPECT_EQ (editor->offsetEditor.getText(), "12");

    editor->textEditorReturnKeyPressed (editor->offsetEditor);
    EXPECT_FALSE (editor->offsetEditor.hasKeyboardFocus (false));
    editor->timerCallback();
    EXPECT_EQ (editor->offsetEditor.getText(), "+12");
}
} // namespace
