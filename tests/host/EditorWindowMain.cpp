// The window tests' program: an X server of its own first, then JUCE, which connects to the
// display it finds in the environment when it starts.
#include "HostEnvironment.h"
#include "HostXErrorHandler.h"
#include "VirtualDisplay.h"
#include "WindowManagerAtoms.h"

#include <cstdlib>

namespace
{
class DisplayEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        display = std::make_unique<kestrin::test::VirtualDisplay> (KESTRIN_XVFB, "1280x1200x24");
        ASSERT_TRUE (display->IsRunning()) << display->Error();
        setenv ("DISPLAY", display->Name().c_str(), 1);

        // Before either JUCE connects: the host's and the plug-in's share one Xlib.
        InstallHostXErrorHandler();
        CreateWindowManagerAtoms();
    }

    void TearDown() override { display.reset(); }

private:
    std::unique_ptr<kestrin::test::VirtualDisplay> display;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Set up in this order and torn down in the reverse: the display outlives JUCE. Listing
    // the tests sets up neither, so the build's test discovery starts no X server.
    ::testing::AddGlobalTestEnvironment (new DisplayEnvironment());
    ::testing::AddGlobalTestEnvironment (new kestrin::test::JuceEnvironment());
    return RUN_ALL_TESTS();
}
