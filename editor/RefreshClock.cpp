#include "editor/RefreshClock.h"

#if JUCE_LINUX || JUCE_BSD
#include <sys/timerfd.h>
#include <unistd.h>
#endif

#include <cstdint>

RefreshClock::RefreshClock (std::function<void()> onTick)
    : tick (std::move (onTick))
{
}

RefreshClock::~RefreshClock()
{
    Stop();
}

void RefreshClock::Start (int ticksPerSecond)
{
    Stop();

#if JUCE_LINUX || JUCE_BSD
    descriptor = ::timerfd_create (CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (descriptor >= 0)
    {
        const auto periodNs = 1000000000L / std::max (1, ticksPerSecond);
        const timespec period{ periodNs / 1000000000L, periodNs % 1000000000L };
        const itimerspec schedule{ period, period };

        if (::timerfd_settime (descriptor, 0, &schedule, nullptr) == 0)
        {
            // The event loop may still call a copy of the callback it collected before this
            // clock unregistered, so the callback finds the clock only while it exists.
            juce::LinuxEventLoop::registerFdCallback (descriptor,
                                                      [clock = std::weak_ptr<RefreshClock*> (self)] (int fd)
                                                      {
                                                          if (auto alive = clock.lock())
                                                              (*alive)->descriptorReady (fd);
                                                      });
            return;
        }

        closeDescriptor();
    }
#endif

    startTimerHz (ticksPerSecond);
}

void RefreshClock::Stop()
{
    stopTimer();
    closeDescriptor();
}

void RefreshClock::closeDescriptor()
{
#if JUCE_LINUX || JUCE_BSD
    if (descriptor >= 0)
    {
        juce::LinuxEventLoop::unregisterFdCallback (descriptor);
        ::close (descriptor);
        descriptor = -1;
    }
#endif
}

void RefreshClock::descriptorReady (int fd)
{
#if JUCE_LINUX || JUCE_BSD
    // The count of expiries: ticks missed while the thread was busy are not made up.
    std::uint64_t expiries = 0;
    if (::read (fd, &expiries, sizeof (expiries)) > 0)
        tick();
#else
    juce::ignoreUnused (fd);
#endif
}

void RefreshClock::timerCallback()
{
    tick();
}
