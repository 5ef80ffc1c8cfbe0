#pragma once

#include <string>
#include <vector>

namespace kestrin::host
{
// What the kernel has counted for one thread of this process, read from /proc/self/task.
struct ThreadStats
{
    int id = 0;
    std::string name;
    long long contextSwitches = 0;   // voluntary and involuntary together
    long long voluntarySwitches = 0; // the thread's own sleeps: the wake-ups it asked for
    long long cpuTicks = 0;          // user and system time, in clock ticks
};

std::vector<ThreadStats> ReadThreadStats();

// How many of this process's threads carry exactly this name.
int CountThreadsNamed (const std::string& name);
} // namespace kestrin::host
