#pragma once

#include "plugin/ChainDesign.h"
#include "plugin/LatestValue.h"

#include <atomic>

// The chain's designs handed from the audio thread to a response display, once per block and
// only while a display asks for them, so a closed editor costs the audio path one flag read.
class ChainDisplay
{
public:
    void SetWanted (bool shouldPublish) { wanted.store (shouldPublish, std::memory_order_relaxed); }
    bool IsWanted() const { return wanted.load (std::memory_order_relaxed); }

    // Audio thread.
    void Publish (const chain::Design& design) { designs.Publish (design); }
    // Display thread: false when no new design arrived since the last call.
    bool Fetch (chain::Design& design) { return designs.Fetch (design); }

private:
    std::atomic<bool> wanted{ false };
    LatestValue<chain::Design> designs;
};
