#pragma once

#include <string>
#include <sys/types.h>

namespace kestrin::test
{
// An X server of the test's own (Xvfb): the window tests then need no desktop, and never meet
// a desktop's window manager, scaling or colour depth. It takes the first display number from
// a range far above :0 that Xvfb can listen on; Xvfb reports it through a pipe once it accepts
// connections.
class VirtualDisplay
{
public:
    VirtualDisplay (const std::string& server, const std::string& screen);
    ~VirtualDisplay();

    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;

    bool IsRunning() const { return ! name.empty(); }

    // ":N", or empty when the server did not start.
    const std::string& Name() const { return name; }
    const std::string& Error() const { return error; }

private:
    void start (const std::string& server, int display, const std::string& screen);
    void stop();

    pid_t pid = -1;
    std::string name;
    std::string error;
};
} // namespace kestrin::test
