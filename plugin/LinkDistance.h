#pragma once

#include <algorithm>
#include <atomic>

// The distance lp_freq - hp_freq, normalised, that the editor's Link keeps between the two
// frequencies. It is captured when Link first acts after being switched on, from the knobs or
// a handle, and kept by the processor so that every editor opened on it shares it.
namespace linkdistance
{
// Stored when Link is switched off; anything at or below notCapturedBelow means no distance.
constexpr float released = -100.0f;
constexpr float notCapturedBelow = -90.0f;

// The kept distance, taking `current` as it first if none is captured yet.
inline float CaptureIfUnset (std::atomic<float>& distance, float current)
{
    auto kept = distance.load (std::memory_order_relaxed);
    if (kept <= notCapturedBelow)
    {
        kept = current;
        distance.store (kept, std::memory_order_relaxed);
    }
    return kept;
}

// Where the other frequency goes when one moves to `value`, within the parameter's range.
inline float PartnerValue (float distance, bool highpassMoved, float value)
{
    return std::clamp (highpassMoved ? value + distance : value - distance, 0.0f, 1.0f);
}
} // namespace linkdistance
