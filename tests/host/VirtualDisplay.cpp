#include "VirtualDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kestrin::test
{
namespace
{
// A loaded machine can take a few seconds to bring up an X server; a broken one never does.
constexpr int startTimeoutMs = 20000;

// Never :0 or the numbers near it. JUCE connects to ":0.0" when DISPLAY is unset, so the
// headless test programs running in parallel would otherwise find this server, and lose their
// connection when it stops. xvfb-run -a starts at 99; these stay clear of it too.
constexpr int firstCandidate = 150;
constexpr int candidateCount = 100;

// Xvfb writes the display number and a newline once it accepts connections, or closes the
// pipe when it gives up.
std::string readDisplayNumber (int fd, std::string& error)
{
    std::string number;

    for (;;)
    {
        pollfd ready{ fd, POLLIN, 0 };

        if (poll (&ready, 1, startTimeoutMs) <= 0)
        {
            error = "Xvfb did not report a display within the time allowed";
            return {};
        }

        char c = 0;
        const auto got = read (fd, &c, 1);

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
        {
            error = "Xvfb stopped before it reported a display";
            return {};
        }

        if (c == '\n')
            return number;

        number += c;
    }
}
} // namespace

VirtualDisplay::VirtualDisplay (const std::string& server, const std::string& screen)
{
    for (int attempt = 0; attempt < candidateCount && ! IsRunning(); ++attempt)
    {
        stop();
        const auto display = firstCandidate + (getpid() + attempt) % candidateCount;

        if (access (("/tmp/.X" + std::to_string (display) + "-lock").c_str(), F_OK) != 0)
            start (server, display, screen);
    }

    if (! IsRunning() && error.empty())
        error = "no free display number for Xvfb";
}

void VirtualDisplay::start (const std::string& server, int display, const std::string& screen)
{
    error.clear();
    int fds[2];

    if (pipe (fds) != 0)
    {
        error = std::string ("no pipe: ") + std::strerror (errno);
        return;
    }

    const auto writeEnd = std::to_string (fds[1]);
    // -noreset: by default the server resets when its last client leaves, which drops the
    // atoms created for the window manager and refuses a connection opened meanwhile.
    std::vector<std::string> args{ server,       ":" + std::to_string (display),
                                   "-displayfd", writeEnd,
                                   "-screen",    "0",
                                   screen,       "-nolisten",
                                   "tcp",        "-noreset" };

    pid = fork();

    if (pid == 0)
    {
        // A test program that crashes must not leave its X server running.
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        close (fds[0]);
        std::vector<char*> argv;

        for (auto& arg : args)
            argv.push_back (arg.data());

        argv.push_back (nullptr);
        execv (server.c_str(), argv.data());
        _exit (127);
    }

    close (fds[1]);

    if (pid < 0)
        error = std::string ("cannot start ") + server + ": " + std::strerror (errno);
    else if (const auto number = readDisplayNumber (fds[0], error); ! number.empty())
        name = ":" + number;

    close (fds[0]);
}

VirtualDisplay::~VirtualDisplay()
{
    stop();
}

void VirtualDisplay::stop()
{
    if (pid <= 0)
        return;

    kill (pid, SIGTERM);
    int status = 0;

    while (waitpid (pid, &status, 0) < 0 && errno == EINTR)
    {
    }

    pid = -1;
}
} // namespace kestrin::test
