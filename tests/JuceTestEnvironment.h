#pragma once

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

namespace kestrin::test
{
// Components, fonts, timers and plug-in hosting need the framework's message machinery for
// the whole test program; the test thread becomes the message thread, as a host's UI thread is.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};
} // namespace kestrin::test
