#pragma once

// The settings the benchmarks measure, as parameter identifiers and normalised values. A mode's
// normalised value is its index over nine (the mode parameters have ten steps).

namespace kestrin::bench
{
struct ChainSetting
{
    const char* id;
    float value;
};

inline constexpr float bypass = 0.0f, slope12 = 2.0f / 9.0f, slope24 = 3.0f / 9.0f, slope48 = 4.0f / 9.0f;

// Both filters at 48 dB/oct with their resonance peaks on, nothing routed.
inline constexpr ChainSetting staticChain[] = {
    { "hp_freq", 0.3f }, { "hp_reso", 0.6f }, { "hp_mode", slope48 },
    { "lp_freq", 0.7f }, { "lp_reso", 0.6f }, { "lp_mode", slope48 },
};

// On top of the static chain: both LFOs to every target and to each other, LFO 1 a sine,
// LFO 2 tempo-locked, four steps set. The control-rate update then runs on every sample.
inline constexpr ChainSetting modulation[] = {
    { "lfo1T_hpf", 0.6f },  { "lfo1T_lpf", 0.6f },  { "lfo1T_hpr", 0.6f },  { "lfo1T_lpr", 0.6f },
    { "lfo1T_lfo2", 0.6f }, { "lfo2T_hpf", 0.6f },  { "lfo2T_lpf", 0.6f },  { "lfo2T_hpr", 0.6f },
    { "lfo2T_lpr", 0.6f },  { "lfo2T_lfo1", 0.6f }, { "lfo1_shape", 0.0f }, { "lfo2_sync", 3.0f / 9.0f },
    { "seq1_hpf", 0.7f },   { "seq2_lpf", 0.7f },   { "seq4_hpf", 0.7f },   { "seq7_lpf", 0.7f },
};

// The same filtering as each packaged peer, so that the times compare equal work.
// Highpass and lowpass at 12 dB/oct without resonance, both at 1 kHz (0.566 on the log scale).
inline constexpr ChainSetting butterworthPair[] = {
    { "hp_freq", 0.566f },
    { "hp_mode", slope12 },
    { "lp_freq", 0.566f },
    { "lp_mode", slope12 },
};

// The lowpass alone at 12 dB/oct with its resonance peak.
inline constexpr ChainSetting resonantLowpass[] = {
    { "hp_mode", bypass },
    { "lp_freq", 0.566f },
    { "lp_reso", 0.6f },
    { "lp_mode", slope12 },
};

// The Grunge Ladder lowpass alone at 24 dB/oct, its cutoff swept by a 4 Hz sine LFO as the peer is swept by
// CV.
inline constexpr ChainSetting sweptLadder[] = {
    { "filtmode", 1.0f / 9.0f }, { "hp_mode", bypass },  { "lp_freq", 0.566f },   { "lp_reso", 0.5f },
    { "lp_mode", slope24 },      { "lfo1_shape", 0.0f }, { "lfo1_speed", 0.65f }, { "lfo1T_lpf", 0.7f },
};
} // namespace kestrin::bench
