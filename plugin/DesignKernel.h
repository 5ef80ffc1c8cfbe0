#pragma once

// The filter designs of a batch of control-rate updates, written once for any vector type V.
// Each translation unit that includes this defines its own V and instantiates Design<V> with
// it, so code built for a wider instruction set stays in the functions that run only where
// the processor has it. V provides: width; Load, Store, Broadcast; + - * /; Min; Exp, Tan,
// SinCos; RoundToFloat, which rounds each lane to the nearest float.
//
// This header includes nothing: the file that includes it brings DesignBatch.h and the
// peak's constants first, before it asks the compiler for wider instructions.
namespace designkernel
{
namespace
{
constexpr double pi = 3.14159265358979323846;

template <typename V>
void designButterworth (V f, V fs, V inverseFs, int order, const double* damping, int u, double* warped,
                        double (*firstGains)[DesignBatch::padded], double* c0, double* c1)
{
    const auto one = V::Broadcast (1.0);
    const auto limited = Min (f, V::Broadcast ((double) 0.498f) * fs);
    const auto g = Tan (V::Broadcast (pi) * limited * inverseFs);
    g.Store (warped + u);

    for (int i = 0; i < order / 2 && i < DesignBatch::maxSections; ++i)
        (one / (one + g * (g + V::Broadcast (damping[i])))).Store (firstGains[i] + u);

    if (order % 2 != 0)
    {
        const auto omega = V::Broadcast (2.0 * pi) * f;
        const auto twoFs = fs + fs;
        const auto inverseD = one / (twoFs + omega);
        (omega * inverseD).Store (c0 + u);
        ((twoFs - omega) * inverseD).Store (c1 + u);
    }
}

template <typename V>
void designPeak (V f, V inverseFs, double bandwidth, int u, double* alphaOut, double* cosOut,
                 double* inverseA0Out)
{
    const auto one = V::Broadcast (1.0);
    const auto angle =
        Min (V::Broadcast (2.0 * pi) * f * inverseFs, V::Broadcast (ResonancePeakFilter::maxAngle));
    V sn, cs;
    SinCos (angle, sn, cs);
    const auto x = Min (V::Broadcast (ResonancePeakFilter::halfLn2 * bandwidth) * angle / sn,
                        V::Broadcast (ResonancePeakFilter::maxSinhArgument));
    const auto e = Exp (x);
    const auto alpha = sn * (e - one / e) * V::Broadcast (0.5);
    alpha.Store (alphaOut + u);
    cs.Store (cosOut + u);
    (one / (one + alpha * V::Broadcast (1.0 / ResonancePeakFilter::peakAmplitude))).Store (inverseA0Out + u);
}

template <typename V>
void Design (DesignBatch& b)
{
    const auto one = V::Broadcast (1.0);

    for (int u = 0; u < b.count; u += V::width)
    {
        const auto fs = V::Load (b.sampleRate + u);
        const auto hpF = RoundToFloat (Exp (V::Load (b.hpLogCutoff + u)));
        const auto lpF = RoundToFloat (Exp (V::Load (b.lpLogCutoff + u)));
        hpF.Store (b.hpCutoff + u);
        lpF.Store (b.lpCutoff + u);

        if (! b.butterworth)
            continue;

        const auto inverseFs = one / fs;
        designButterworth (hpF, fs, inverseFs, b.hpOrder, b.hpDamping, u, b.hpWarped, b.hpFirstGains, b.hpC0,
                           b.hpC1);
        designButterworth (lpF, fs, inverseFs, b.lpOrder, b.lpDamping, u, b.lpWarped, b.lpFirstGains, b.lpC0,
                           b.lpC1);

        // A float times a float is exact in double, so rounding it gives the float product.
        const auto lpPeakF = RoundToFloat (lpF * V::Broadcast ((double) DesignBatch::lpPeakRatio));
        lpPeakF.Store (b.lpPeakFrequency + u);
        designPeak (hpF, inverseFs, b.hpBandwidth, u, b.hpPeakAlpha, b.hpPeakCos, b.hpPeakInverseA0);
        designPeak (lpPeakF, inverseFs, b.lpBandwidth, u, b.lpPeakAlpha, b.lpPeakCos, b.lpPeakInverseA0);
    }
}
} // namespace
} // namespace designkernel
