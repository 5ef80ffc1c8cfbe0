// The plug-in's own message thread on Linux, as the build patches it: the class the VST3 and
// LV2 wrappers run when no host run loop serves the plug-in, compiled here from the same
// patched module copy, with a message manager of this program's own.
// GoogleTest before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include "../JuceTestEnvironment.h"
#include "ThreadStats.h"

#include <atomic>
#include <thread>

namespace
{
const auto* const juceEnvironment =
    ::testing::AddGlobalTestEnvironment (new kestrin::test::JuceEnvironment());

// Generous for a loaded machine: the thread itself waits at most a tenth of that for anything.
constexpr int deliveryBoundMs = 1000;

// Posts a message from a thread of its own and reports whether it ran on the message thread.
class PostedMessage
{
public:
    void PostFromAnotherThread()
    {
        std::thread (
            [this]
            {
                juce::MessageManager::callAsync (
                    [this]
                    {
                        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
                        delivered.signal();
                    });
            })
            .join();
    }

    bool WaitForDelivery (int timeoutMs) { return delivered.wait (timeoutMs); }
    bool RanOnMessageThread() const { return onMessageThread; }

private:
    juce::WaitableEvent delivered;
    std::atomic<bool> onMessageThread{ false };
};

class CountingTimer : public juce::Timer
{
public:
    void timerCallback() override
    {
        if (++count == wanted)
            reached.signal();
    }

    static constexpr int wanted = 10;
    juce::WaitableEvent reached;
    std::atomic<int> count{ 0 };
};

class PluginMessageThread : public ::testing::Test
{
protected:
    // One for all the tests, as a plug-in binary has one until it is unloaded: ending it stops
    // the message manager's dispatch for good. The thread takes over the message manager as the
    // plug-in's does; the program's main thread takes it back for shutting down.
    static void SetUpTestSuite()
    {
        thread = std::make_unique<juce::SharedResourcePointer<juce::MessageThread>>();
    }

    static void TearDownTestSuite()
    {
        thread.reset();
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    }

    static juce::MessageThread& Thread() { return thread->get(); }

private:
    static inline std::unique_ptr<juce::SharedResourcePointer<juce::MessageThread>> thread;
};

TEST_F (PluginMessageThread, DeliversEachMessagePostedFromAnotherThread)
{
    // Spaced out, so that each arrives while the thread sleeps.
    for (int i = 0; i < 20; ++i)
    {
        PostedMessage message;
        message.PostFromAnotherThread();
        ASSERT_TRUE (message.WaitForDelivery (deliveryBoundMs)) << "message " << i;
        EXPECT_TRUE (message.RanOnMessageThread());
        juce::Thread::sleep (30);
    }
}

TEST_F (PluginMessageThread, RunsTimers)
{
    CountingTimer timer;
    juce::MessageManager::callAsync ([&timer] { timer.startTimer (20); });

    EXPECT_TRUE (timer.reached.wait (deliveryBoundMs + CountingTimer::wanted * 20));

    juce::WaitableEvent stopped;
    juce::MessageManager::callAsync (
        [&]
        {
            timer.stopTimer();
            stopped.signal();
        });
    ASSERT_TRUE (stopped.wait (deliveryBoundMs));
}

// What a host that hands the plug-in its run loop does each time an editor opens and closes.
TEST_F (PluginMessageThread, StopsAndRestartsCleanly)
{
    for (int i = 0; i < 10; ++i)
    {
        Thread().stop();
        ASSERT_FALSE (Thread().isRunning());

        // Posted while nothing serves the queue: it waits there for the restarted thread.
        PostedMessage message;
        message.PostFromAnotherThread();
        EXPECT_FALSE (message.WaitForDelivery (50));

        Thread().start();
        ASSERT_TRUE (Thread().isRunning());
        ASSERT_TRUE (message.WaitForDelivery (deliveryBoundMs)) << "round " << i;
    }
}

// Linux keeps 15 characters of a thread's name; a longer one is refused and the thread stays
// unnamed in top and ps.
TEST_F (PluginMessageThread, CarriesANameLinuxShows)
{
    EXPECT_EQ (kestrin::host::CountThreadsNamed ("JUCE Plugin Msg"), 1);
}
} // namespace
