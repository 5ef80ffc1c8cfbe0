// What the plug-in's own threads cost a host while little happens: the built VST3 loaded through
// JUCE's hosting, blocks of 512 samples at 48 kHz processed on a thread paced like an audio
// device, and the kernel's counts of context switches (wake-ups) and CPU time read from
// /proc/self/task for every thread that appeared once the plug-in was loaded. The editor is
// opened the way a host without a VST3 run loop opens it, so the plug-in's message thread
// serves the window itself. Figures only: the README's targets are checked by reading them.
//
//     idle_bench [seconds per phase]
#include "HostXErrorHandler.h"
#include "PluginHost.h"
#include "ThreadStats.h"
#include "ViewWithoutRunLoop.h"
#include "VirtualDisplay.h"
#include "WindowManagerAtoms.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>
#include <unistd.h>

namespace
{
using kestrin::host::ThreadStats;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int instanceCount = 4;

// Processes the first `active` instances one block each per block period, sleeping to an
// absolute deadline in between, as an audio device's callback thread does.
class PacedAudioThread
{
public:
    explicit PacedAudioThread (std::vector<std::unique_ptr<juce::AudioPluginInstance>>& instancesIn)
        : instances (instancesIn)
        , thread ([this] { run(); })
    {
    }

    ~PacedAudioThread()
    {
        stopping = true;
        thread.join();
    }

    void SetActive (int count) { active = count; }
    int Id() const { return id; }

private:
    void run()
    {
        id = (int) gettid();
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (3);
        const auto period = std::chrono::nanoseconds ((long long) (1.0e9 * blockSize / sampleRate));
        auto deadline = std::chrono::steady_clock::now();

        while (! stopping)
        {
            for (int i = 0; i < active; ++i)
            {
                for (int c = 0; c < 2; ++c)
                    for (int s = 0; s < blockSize; ++s)
                        buffer.setSample (c, s, random.nextFloat() - 0.5f);

                instances[(size_t) i]->processBlock (buffer, midi);
            }

            deadline += period;
            std::this_thread::sleep_until (deadline);
        }
    }

    std::vector<std::unique_ptr<juce::AudioPluginInstance>>& instances;
    std::atomic<int> active{ 0 };
    std::atomic<bool> stopping{ false };
    std::atomic<int> id{ 0 };
    std::thread thread;
};

// A host's own top-level window, made with plain Xlib so that the host side starts no threads.
class ParentWindow
{
public:
    ParentWindow (int width, int height)
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, (unsigned) width,
                                      (unsigned) height, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
    }

    ~ParentWindow()
    {
        if (display != nullptr)
        {
            XDestroyWindow (display, window);
            XCloseDisplay (display);
        }
    }

    unsigned long Id() const { return window; }

private:
    Display* display = nullptr;
    Window window = 0;
};

std::map<int, ThreadStats> pluginThreads (const std::set<int>& hostThreads)
{
    std::map<int, ThreadStats> threads;

    for (auto& thread : kestrin::host::ReadThreadStats())
        if (hostThreads.count (thread.id) == 0)
            threads[thread.id] = thread;

    return threads;
}

void measure (const char* phase, const std::set<int>& hostThreads, double seconds)
{
    const auto before = pluginThreads (hostThreads);
    std::this_thread::sleep_for (std::chrono::duration<double> (seconds));
    const auto after = pluginThreads (hostThreads);

    const auto ticksPerSecond = (double) sysconf (_SC_CLK_TCK);
    long long wakeups = 0, ticks = 0;
    std::string names;

    for (const auto& [id, end] : after)
    {
        const auto start = before.find (id);
        const auto startSwitches = start != before.end() ? start->second.contextSwitches : 0;
        const auto startTicks = start != before.end() ? start->second.cpuTicks : 0;
        const auto startVoluntary = start != before.end() ? start->second.voluntarySwitches : 0;
        wakeups += end.contextSwitches - startSwitches;
        ticks += end.cpuTicks - startTicks;

        char line[160];
        std::snprintf (line, sizeof (line), "\n    %-16s %8.1f wake-ups/s (%.1f voluntary)", end.name.c_str(),
                       (double) (end.contextSwitches - startSwitches) / seconds,
                       (double) (end.voluntarySwitches - startVoluntary) / seconds);
        names += line;
    }

    std::printf ("%-44s %8.1f wake-ups/s %6.2f %% of a core%s\n", phase, (double) wakeups / seconds,
                 100.0 * (double) ticks / ticksPerSecond / seconds, names.c_str());
    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 20.0;

    // An X server of its own, so the editor's phase runs the same anywhere.
    kestrin::test::VirtualDisplay display (KESTRIN_XVFB, "1024x768x24");
    if (! display.IsRunning())
    {
        std::fprintf (stderr, "no X server: %s\n", display.Error().c_str());
        return 1;
    }
    setenv ("DISPLAY", display.Name().c_str(), 1);
    XInitThreads();
    InstallHostXErrorHandler();
    CreateWindowManagerAtoms();

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File bundle (KESTRIN_VST3_BUNDLE);
    // Filled before the audio thread is told to process them, and never reallocated.
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    instances.reserve (instanceCount);

    PacedAudioThread audio (instances);
    while (audio.Id() == 0)
        std::this_thread::yield();

    std::set<int> hostThreads;
    for (const auto& thread : kestrin::host::ReadThreadStats())
        hostThreads.insert (thread.id);
    hostThreads.insert (audio.Id());

    for (int i = 0; i < instanceCount; ++i)
    {
        juce::String error;
        auto instance = kestrin::host::LoadPlugin (bundle, sampleRate, blockSize, error);
        if (instance == nullptr)
        {
            std::fprintf (stderr, "%s\n", error.toRawUTF8());
            return 1;
        }

        instance->prepareToPlay (sampleRate, blockSize);
        instances.push_back (std::move (instance));

        if (i == 0)
        {
            audio.SetActive (1);
            measure ("one instance processing, editor closed", hostThreads, seconds);
        }
    }

    audio.SetActive (instanceCount);
    measure ("four instances processing, editor closed", hostThreads, seconds);

    {
        ParentWindow parent (266, 546);
        kestrin::host::ViewWithoutRunLoop view (*instances.front(), bundle, parent.Id());
        if (! view.Error().isEmpty())
        {
            std::fprintf (stderr, "editor: %s\n", view.Error().toRawUTF8());
            return 1;
        }

        // Mapping and first painting are not the steady state a host lives with.
        std::this_thread::sleep_for (std::chrono::seconds (2));
        measure ("four processing, editor open, no run loop", hostThreads, seconds);
        audio.SetActive (0);
        measure ("none processing, editor open, no run loop", hostThreads, seconds);
        audio.SetActive (instanceCount);
    }

    measure ("four processing, editor closed again", hostThreads, seconds);
    audio.SetActive (0);
    return 0;
}
