#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace kestrin::test
{
// Runs a command-line tool to its end and returns what it printed; a tool that cannot start
// or exits non-zero fails the test.
inline juce::String RunCommand (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
    {
        ADD_FAILURE() << "cannot start " << command[0];
        return {};
    }

    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000); // the exit code is known once the process is reaped
    EXPECT_EQ (process.getExitCode(), 0u) << output;
    return output;
}
} // namespace kestrin::test
