#pragma once

// The two settings both benchmarks measure, as parameter identifiers and normalised values.
namespace kestrin::bench
{
struct ChainSetting
{
    const char* id;
    float value;
};

// Both filters at 48 dB/oct with their resonance peaks on, nothing routed.
inline constexpr ChainSetting staticChain[] = {
    { "hp_freq", 0.3f }, { "hp_reso", 0.6f }, { "hp_mode", 4.0f / 9.0f },
    { "lp_freq", 0.7f }, { "lp_reso", 0.6f }, { "lp_mode", 4.0f / 9.0f },
};

// On top of the static chain: both LFOs to every target and to each other, LFO 1 a sine,
// LFO 2 tempo-locked, four steps set. The control-rate update then runs on every sample.
inline constexpr ChainSetting modulation[] = {
    { "lfo1T_hpf", 0.6f },  { "lfo1T_lpf", 0.6f },  { "lfo1T_hpr", 0.6f },  { "lfo1T_lpr", 0.6f },
    { "lfo1T_lfo2", 0.6f }, { "lfo2T_hpf", 0.6f },  { "lfo2T_lpf", 0.6f },  { "lfo2T_hpr", 0.6f },
    { "lfo2T_lpr", 0.6f },  { "lfo2T_lfo1", 0.6f }, { "lfo1_shape", 0.0f }, { "lfo2_sync", 3.0f / 9.0f },
    { "seq1_hpf", 0.7f },   { "seq2_lpf", 0.7f },   { "seq4_hpf", 0.7f },   { "seq7_lpf", 0.7f },
};
} // namespace kestrin::bench
