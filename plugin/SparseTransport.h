#pragma once

#include "plugin/HostTransport.h"

// Fills in what a host that reports its transport sparsely leaves out, so the tempo-locked
// LFOs and the Stepsweep run as under a host that reports every block. Ardour's LV2 transport
// reaches the plug-in through JUCE's LV2 client only in the blocks where the transport or the
// tempo changed, with the frame, tempo, metre and play state but without quarter notes (the
// client reads those only from time:beat, which Ardour does not send), and as no position at
// all in the blocks between.
//
// - A position without quarter notes gets them from its frame at its tempo. That is the host's
//   own position as long as the tempo has not changed since the song's start; after a tempo
//   change the grid runs as if the whole song had the new tempo.
// - A block without a position continues the last one: moved on by the previous block's
//   length at the last tempo while playing, held while stopped.
//
// Runs on the audio thread once per block, without allocating.
class SparseTransport
{
public:
    HostTransport Complete (const HostTransport& reported, int blockLength, double sampleRate);
    void Reset();

private:
    HostTransport last;
    int lastBlockLength = 0;
    bool derivedFromFrames = false; // the last position came without quarter notes
};
