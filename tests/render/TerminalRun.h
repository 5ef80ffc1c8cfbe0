#pragma once

#include <juce_core/juce_core.h>

namespace kestrin::test
{
struct TerminalRun
{
    int exitCode = -1;
    juce::String output; // everything the program wrote, as the terminal received it
};

// Runs a program with its standard input, output and error on a pseudo-terminal, as from an
// interactive shell, and waits for it to finish.
TerminalRun RunOnTerminal (const juce::StringArray& command);
} // namespace kestrin::test
