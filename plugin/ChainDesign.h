#pragma once

#include "plugin/ButterworthFilter.h"

#include <array>

// The designs the audio thread ran in its last control-rate update, as plain numbers: what a
// response display needs to compute the chain's magnitude exactly, without reading the
// filter objects the audio thread keeps changing.
namespace chain
{
constexpr int maxSections = ButterworthFilter::maxSections;

struct ButterworthDesign
{
    bool highpass = false;
    int sectionCount = 0;
    // g = tan (pi fc / fs) of every section, and each section's damping k.
    double warpedCutoff = 0.0;
    std::array<double, maxSections> damping{};
    bool firstOrderOn = false;
    double c0 = 0.0, c1 = 0.0;
};

// A resonance peak as the chain adds it: the input plus amount times the peaking biquad's
// difference from it (before the soft limit, which only acts on loud signals).
struct PeakDesign
{
    bool active = false;
    double amount = 0.0;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
};

// The ladder's stages without drive: each a one-pole section of pole a.
struct LadderDesign
{
    bool highpass = false;
    int stages = 0;
    double pole = 0.0;
};

enum class Character
{
    butterworth,
    grungeLadder,
    none
};

struct Design
{
    double sampleRate = 48000.0;
    Character character = Character::butterworth;
    ButterworthDesign hpButterworth, lpButterworth;
    PeakDesign hpPeak, lpPeak;
    LadderDesign hpLadder, lpLadder;
    // The glided and modulated cutoffs of the update, which the designs above were made for.
    double hpCutoffHz = 20.0, lpCutoffHz = 20000.0;
};
} // namespace chain
