// The plug-in's own message thread as a host sees it through the built VST3: it stops while a
// host that hands over its run loop shows the editor, whose refresh that run loop then drives,
// and starts again after, as often as the editor opens; and a host with no run loop gets a
// working editor from that thread alone, one that still repaints after its window has rested.
#include "HostEnvironment.h"
#include "HostWindow.h"
#include "HostedParameter.h"
#include "ImageDifference.h"
#include "ThreadStats.h"
#include "ViewWithoutRunLoop.h"

namespace
{
using namespace kestrin::test;

constexpr const char* messageThreadName = "JUCE Plugin Msg";
constexpr int settleTimeoutMs = 5000;
constexpr int pumpSliceMs = 20;

// Pumps the host's message loop until the plug-in runs this many message threads.
bool waitForMessageThreads (int wanted)
{
    for (int waited = 0; waited < settleTimeoutMs; waited += pumpSliceMs)
    {
        if (kestrin::host::CountThreadsNamed (messageThreadName) == wanted)
            return true;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (pumpSliceMs);
    }

    return kestrin::host::CountThreadsNamed (messageThreadName) == wanted;
}

// Pumps the host's message loop until the window shows something other than `before`.
bool waitForChange (HostWindow& window, juce::Component& area, const juce::Image& before)
{
    juce::Image now;
    return WaitForWindow (
        window, area,
        [&] (const juce::Image& picture)
        { return picture.getBounds() == before.getBounds() && MeanDifference (picture, before) > 0.0; },
        now);
}

juce::Image narrowReference()
{
    return juce::ImageFileFormat::loadFrom (juce::File (KESTRIN_DOCS_DIR).getChildFile ("editor-narrow.png"));
}

TEST (PluginMessageThread, StopsWhileTheHostRunsTheEditorAndRestartsAfter)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto reference = narrowReference();
    ASSERT_TRUE (reference.isValid());

    // One per loaded binary, however many instances.
    auto second = loadBuiltPlugin();
    ASSERT_TRUE (waitForMessageThreads (1));

    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        {
            HostWindow window (*editor);
            juce::Image shown;
            EXPECT_LT (WaitForPicture (window, *editor, reference, shown), pictureTolerance);
            EXPECT_TRUE (waitForMessageThreads (0));

            // The editor's refresh runs from the host's run loop as well: a knob the host
            // moves reaches the screen. Last, so that every round starts from the picture.
            if (round == 4)
            {
                auto* frequency = kestrin::host::FindParameter (*plugin, "hp_freq");
                ASSERT_NE (frequency, nullptr);
                frequency->setValueNotifyingHost (0.7f);
                EXPECT_TRUE (waitForChange (window, *editor, shown));
            }
        }

        editor.reset();
        ASSERT_TRUE (waitForMessageThreads (1));
    }
}

TEST (PluginMessageThread, ServesTheEditorOfAHostWithoutRunLoop)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto reference = narrowReference();
    ASSERT_TRUE (reference.isValid());

    juce::Component area;
    area.setSize (reference.getWidth(), reference.getHeight());
    HostWindow window (area);
    ASSERT_TRUE (waitForMessageThreads (1));

    {
        kestrin::host::ViewWithoutRunLoop view (*plugin, builtBundle(), window.NativeWindow());
        ASSERT_TRUE (view.Error().isEmpty()) << view.Error();
        EXPECT_EQ (view.Size().getWidth(), reference.getWidth());

        juce::Image shown;
        EXPECT_LT (WaitForPicture (window, area, reference, shown), pictureTolerance);
        EXPECT_EQ (kestrin::host::CountThreadsNamed (messageThreadName), 1);

        // Left alone, the window stops asking for frames; a knob moved by the host afterwards
        // must still reach the screen.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        auto* frequency = kestrin::host::FindParameter (*plugin, "hp_freq");
        ASSERT_NE (frequency, nullptr);
        frequency->setValueNotifyingHost (0.7f);
        EXPECT_TRUE (waitForChange (window, area, shown));
    }

    EXPECT_TRUE (waitForMessageThreads (1));
}
} // namespace
