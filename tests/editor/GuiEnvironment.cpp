#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Components, fonts and timers need the framework's message machinery; the test thread
// becomes the message thread, as the host's UI thread is for a real editor.
class GuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { gui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] auto* const registered = ::testing::AddGlobalTestEnvironment (new GuiEnvironment);
} // namespace
