/*
 * Reads the kernel's per-thread counters for this process from /proc/self/task. ReadThreadStats
 * fills one ThreadStats per numeric task folder from its comm, stat and status files.
 * CountThreadsNamed filters a fresh read by name. Each read is a snapshot: a thread that exits
 * mid-read leaves an empty name and zero counts where its files could not be opened.
 */
#include "ThreadStats.h"

#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>

namespace kestrin::host
{
namespace
{
std::string taskFile (int id, const char* file)
{
    return "/proc/self/task/" + std::to_string (id) + "/" + file;
}

// Both switch counts are summed into contextSwitches, and the voluntary one is also kept apart.
// Lines whose second field is not a number, such as Name, fail the extraction and are skipped.
void readContextSwitches (ThreadStats& thread)
{
    std::ifstream status (taskFile (thread.id, "status"));

    for (std::string line; std::getline (status, line);)
    {
        std::istringstream fields (line);
        std::string key;
        long long count = 0;

        if (! (fields >> key >> count))
            continue;

        if (key == "voluntary_ctxt_switches:")
            thread.voluntarySwitches = count;

        if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:")
            thread.contextSwitches += count;
    }
}

// utime and stime are the 14th and 15th fields of stat; the name before them, in parentheses,
// may hold spaces, so the fields are counted from its closing parenthesis.
long long cpuTicksOf (int id)
{
    std::ifstream stat (taskFile (id, "stat"));
    std::string text ((std::istreambuf_iterator<char> (stat)), std::istreambuf_iterator<char>());
    // The last parenthesis is searched for, since the name itself may contain one.
    const auto nameEnd = text.rfind (')');

    if (nameEnd == std::string::npos)
        return 0;

    std::istringstream fields (text.substr (nameEnd + 1));
    std::string skipped;

    // Eleven fields, 3 to 13, are skipped, which leaves the stream at utime and then stime.
    for (int field = 3; field < 14; ++field)
        fields >> skipped;

    long long user = 0, system = 0;
    fields >> user >> system;
    return user + system;
}

std::string nameOf (int id)
{
    std::ifstream comm (taskFile (id, "comm"));
    std::string name;
    std::getline (comm, name);
    return name;
}
} // namespace

std::vector<ThreadStats> ReadThreadStats()
{
    std::vector<ThreadStats> threads;
    // Held with closedir as deleter, so the directory closes on every return.
    std::unique_ptr<DIR, int (*) (DIR*)> tasks (opendir ("/proc/self/task"), closedir);

    if (tasks == nullptr)
        return threads;

    while (auto* entry = readdir (tasks.get()))
    {
        // The entries "." and ".." give 0 here and are dropped by the check below.
        const auto id = std::atoi (entry->d_name);

        if (id <= 0)
            continue;

        ThreadStats thread;
        thread.id = id;
        thread.name = nameOf (id);
        thread.cpuTicks = cpuTicksOf (id);
        readContextSwitches (thread);
        threads.push_back (thread);
    }

    return threads;
}

// Each call rereads every thread's files.
int CountThreadsNamed (const std::string& name)
{
    int count = 0;

    for (const auto& thread : ReadThreadStats())
        if (thread.name == name)
            ++count;

    return count;
}
} // namespace kestrin::host
