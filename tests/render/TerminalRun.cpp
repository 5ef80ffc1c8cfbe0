#include "TerminalRun.h"

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace kestrin::test
{
TerminalRun RunOnTerminal (const juce::StringArray& command)
{
    TerminalRun result;

    // Built before the fork: the child only calls exec.
    std::vector<std::string> arguments;
    for (const auto& argument : command)
        arguments.push_back (argument.toStdString());

    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    // Raw, so that the terminal passes the output on as written: a cooked one would turn every
    // line feed into a carriage return and a line feed.
    termios settings{};
    cfmakeraw (&settings);

    int terminal = -1;
    const auto child = forkpty (&terminal, nullptr, &settings, nullptr);

    if (child < 0)
        return result;

    if (child == 0)
    {
        execv (argv[0], argv.data());
        _exit (127);
    }

    // Reading until the child's side closes: Linux then reports EIO rather than an end of file.
    std::string output;
    char buffer[4096];

    for (;;)
    {
        const auto count = read (terminal, buffer, sizeof (buffer));

        if (count > 0)
            output.append (buffer, (size_t) count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            break;
    }

    close (terminal);

    int status = 0;
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }

    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    result.output = juce::String::fromUTF8 (output.data(), (int) output.size());
    return result;
}
} // namespace kestrin::test
