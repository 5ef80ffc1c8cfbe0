#pragma once

#include <array>
#include <atomic>
#include <type_traits>

// Hands the newest value of a plain struct from one writer thread to one reader thread without
// locks or waiting (a triple buffer): the writer fills its own slot and swaps it into the
// middle; the reader swaps the middle out when it holds something new. Neither ever touches
// the slot the other is using, so a value is always read whole.
template <typename T>
class LatestValue
{
    static_assert (std::is_trivially_copyable_v<T>, "values are copied as plain data");

public:
    // Writer thread only.
    void Publish (const T& value)
    {
        slots[(size_t) writeSlot] = value;
        const auto previous = middle.exchange (writeSlot | freshBit, std::memory_order_acq_rel);
        writeSlot = previous & slotMask;
    }

    // Reader thread only: false when nothing new arrived since the last call.
    bool Fetch (T& destination)
    {
        if ((middle.load (std::memory_order_relaxed) & freshBit) == 0)
            return false;

        const auto previous = middle.exchange (readSlot, std::memory_order_acq_rel);
        readSlot = previous & slotMask;
        destination = slots[(size_t) readSlot];
        return true;
    }

private:
    static constexpr int freshBit = 4;
    static constexpr int slotMask = 3;

    std::array<T, 3> slots{};
    int writeSlot = 0;
    std::atomic<int> middle{ 1 };
    int readSlot = 2;
};
