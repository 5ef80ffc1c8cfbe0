#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// The four filter controls as the last update left them (glided and modulated, normalised),
// handed to the editor once per block while it is open, for the markers on its knobs.
class ModulatedControls
{
public:
    enum Control
    {
        hpFreq,
        lpFreq,
        hpReso,
        lpReso,
        numControls
    };

    // A frequency moves by this share of its modulation sum, a resonance by all of it.
    static constexpr float frequencyDepth = 0.5f;

    void SetWanted (bool shouldPublish) { wanted.store (shouldPublish, std::memory_order_relaxed); }
    bool IsWanted() const { return wanted.load (std::memory_order_relaxed); }

    void Publish (const std::array<float, numControls>& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            current[i].store (values[i], std::memory_order_relaxed);
    }

    float Get (Control control) const
    {
        return current[(std::size_t) control].load (std::memory_order_relaxed);
    }

private:
    std::atomic<bool> wanted{ false };
    std::array<std::atomic<float>, numControls> current{};
};
