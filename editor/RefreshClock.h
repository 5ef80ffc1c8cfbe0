#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Calls a function on the message thread at a steady rate, for a display that refreshes
// itself. On Linux it is a timer descriptor that the message loop waits on beside its own, so
// each tick wakes the message thread once; a juce::Timer would also wake the framework's timer
// thread and hand every tick over between the two, several context switches a tick. Where no
// timer descriptor can be made it falls back to a juce::Timer.
class RefreshClock : private juce::Timer
{
public:
    explicit RefreshClock (std::function<void()> onTick);
    ~RefreshClock() override;

    void Start (int ticksPerSecond);
    void Stop();

private:
    void timerCallback() override;
    void descriptorReady (int fd);
    void closeDescriptor();

    std::function<void()> tick;
    const std::shared_ptr<RefreshClock*> self = std::make_shared<RefreshClock*> (this);
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (RefreshClock)
};
