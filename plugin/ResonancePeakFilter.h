#pragma once

// A +20 dB peaking biquad at the cutoff whose added signal is soft-limited through a sine,
// so the resonance adds at most +-1 to the signal however hard it is driven.
class ResonancePeakFilter
{
public:
    // Skips the trigonometry when the inputs repeat: the control-rate update calls this on
    // every sample while anything is modulated.
    void Configure (double sampleRate, double frequencyHz, double bandwidthOctaves);
    void Process (double& left, double& right, double amount);

    struct Coefficients
    {
        double b0, b1, b2, a0, a1, a2;
    };
    Coefficients GetCoefficients() const { return { b0, b1, b2, a0, a1, a2 }; }

private:
    struct State
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    double processChannel (double x, State& state, double amount) const;

    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;
    State leftState, rightState;
    double cachedSampleRate = -1.0, cachedFrequency = -1.0, cachedGainDb = -1.0, cachedBandwidth = -1.0;
    bool valid = false;
};
