// What the processor makes of a transport that arrives in some blocks only and without
// quarter notes, as JUCE's LV2 client passes on Ardour's.
#include "plugin/SparseTransport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockLength = 480;

// This builds a message with a frame position, tempo and play state but no quarter notes. Frame
// 96000 at 48 kHz is 2 s, which at 120 bpm is the 4.0 quarter notes the first case expects.
HostTransport reported (juce::int64 frame, double bpm, bool playing)
{
    HostTransport transport;
    transport.hasPosition = true;
    transport.playing = playing;
    transport.hasBpm = true;
    transport.bpm = bpm;
    transport.hasTimeInSamples = true;
    transport.timeInSamples = frame;
    return transport;
}

// The case that uses this expects the reported 7.5 to be kept, not the 0.0 that frame 0 would
// give.
HostTransport withPpq (HostTransport transport, double ppq)
{
    transport.hasPpq = true;
    transport.ppq = ppq;
    return transport;
}

struct Block
{
    HostTransport fromHost; // hasPosition false: the host said nothing in this block
    // These hold what Complete should return for this block: whether there is a quarter-note
    // position, and its value.
    bool hasPpq;
    double ppq;
};

struct Case
{
    const char* name;
    // This rate is passed to every Complete call; the NaN and 1e-300 cases expect no position at
    // all and a finite ppq of 0.0.
    double sampleRate;
    std::vector<Block> blocks;
};

// 480 samples at 120 bpm and 48 kHz are 0.02 quarter notes.
const Case cases[] = {
    { "derivedFromTheFrame", rate, { { reported (96000, 120.0, true), true, 4.0 } } },
    { "carriedOnWhilePlaying",
      rate,
      { { reported (0, 120.0, true), true, 0.0 }, { {}, true, 0.02 }, { {}, true, 0.04 } } },
    { "heldWhileStopped",
      rate,
      { { reported (96000, 120.0, false), true, 4.0 }, { {}, true, 4.0 }, { {}, true, 4.0 } } },
    { "replacedByTheNextMessage",
      rate,
      { { reported (0, 120.0, true), true, 0.0 },
        { {}, true, 0.02 },
        { reported (48000, 60.0, true), true, 1.0 } } },
    { "reportedQuarterNotesKept",
      rate,
      { { withPpq (reported (0, 120.0, true), 7.5), true, 7.5 }, { {}, true, 7.52 } } },
    { "noPositionYet", rate, { { {}, false, 0.0 }, { {}, false, 0.0 } } },
    { "unusableSampleRate",
      std::numeric_limits<double>::quiet_NaN(),
      { { reported (96000, 120.0, true), false, 0.0 }, { {}, false, 0.0 } } },
    { "beyondAnySong", 1.0e-300, { { reported (96000, 120.0, true), false, 0.0 }, { {}, false, 0.0 } } },
};

class SparseTransportCases : public ::testing::TestWithParam<Case>
{
};

TEST_P (SparseTransportCases, CompletesThePosition)
{
    const auto& c = GetParam();
    // Each case gets a fresh SparseTransport, so whatever it carries between blocks comes only
    // from that case's earlier blocks.
    SparseTransport sparse;

    for (size_t i = 0; i < c.blocks.size(); ++i)
    {
        const auto& block = c.blocks[i];
        // Blocks are completed in order with a fixed 480-frame length. A block whose message has
        // hasPosition false checks what the helper carries on, or holds, from the last message.
        const auto seen = sparse.Complete (block.fromHost, blockLength, c.sampleRate);

        EXPECT_EQ (seen.hasPpq, block.hasPpq) << "block " << i;
        // ppq is compared even when hasPpq is false, and then it must be the expected 0.0.
        EXPECT_NEAR (seen.ppq, block.ppq, 1.0e-12) << "block " << i;
        // Finiteness is checked on its own, so that the unusable sample rates cannot leave a NaN
        // or infinite position.
        EXPECT_TRUE (std::isfinite (seen.ppq)) << "block " << i;
    }
}

// The lambda names each instance after its case, so a failure reads as
// Transports/SparseTransportCases.CompletesThePosition/ followed by the case name.
INSTANTIATE_TEST_SUITE_P (Transports, SparseTransportCases, ::testing::ValuesIn (cases),
                          [] (const auto& test) { return std::string (test.param.name); });
} // namespace
