#pragma once

#include "plugin/ModulatedControls.h"

#include <array>

class MainAudioProcessor;

// How far modulation can move each filter control from its knob, from the routed LFO amounts
// and step offsets, in normalised units: the range a display shades and the knobs mark.
struct ControlRange
{
    bool routed = false;
    float low = 0.0f, high = 0.0f;

    bool operator== (const ControlRange& other) const
    {
        return routed == other.routed && low == other.low && high == other.high;
    }
    bool operator!= (const ControlRange& other) const { return ! (*this == other); }
};

using ControlRanges = std::array<ControlRange, ModulatedControls::numControls>;

ControlRanges FindModulationRanges (const MainAudioProcessor& processor);
