#pragma once

// The filter designs of a batch of control-rate updates, written once for any vector type V.
// Each translation unit that includes this defines its own V and instantiates Design<V> with
// it, so code built for a wider instruction set stays in the functions that run only where
// the processor has it. V provides: width; Load, Store, Broadcast; StorePairs, which stores
// each lane twice in a row; + - * /; Min;
// RoundToFloat, which rounds each lane to the nearest float; and ExpOfFloats, which takes e^x
// of the lanes of two vectors of float values in one call, as floats.
//
// This header includes nothing: the file that includes it brings DesignBatch.h and the
// peak's constants first, before it asks the compiler for wider instructions.
namespace designkernel
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// Replaces each of x[0 .. n) by its reciprocal with one division: a division costs as much as
// a dozen multiplications, and a design needs up to twenty reciprocals at a time. Every
// value is a denominator of a design, within 1e-9 .. 1e5, so the products stay in range.
template <typename V>
void invertAll (V* x, int n)
{
    V prefix[20];
    prefix[0] = x[0];
    for (int i = 1; i < n; ++i)
        prefix[i] = prefix[i - 1] * x[i];

    auto inverse = V::Broadcast (1.0) / prefix[n - 1];
    for (int i = n - 1; i > 0; --i)
    {
        const auto xi = x[i];
        x[i] = inverse * prefix[i - 1];
        inverse = inverse * xi;
    }
    x[0] = inverse;
}

// tan x = x A (x^2) / B (x^2) for 0 <= x <= 0.498 pi, the range of the designs' warped
// angles: the tenth convergent of Lambert's continued fraction, within 3e-14 of tan there.
// It stays a fraction N / D, so that its division joins the design's one inversion.
template <typename V>
struct Fraction
{
    V numerator, denominator;
};

template <typename V>
Fraction<V> tanAsFraction (V x)
{
    const auto z = x * x;
    const auto c = [] (double value) { return V::Broadcast (value); };
    const auto a =
        ((((c (-7.273091945557423e-11) * z + c (1.5600782223220672e-07)) * z + c (-4.9142464003145115e-05)) *
              z +
          c (0.004678362573099415)) *
             z +
         c (-0.14285714285714285)) *
            z +
        c (1.0);
    const auto b =
        ((((c (-4.800240684067899e-09) * z + c (3.2761642668763414e-06)) * z + c (-0.0005503955968352253)) *
              z +
          c (0.03007518796992481)) *
             z +
         c (-0.47619047619047616)) *
            z +
        c (1.0);
    return { x * a, b };
}

// The sections' denominators go into the list to invert, from index first: with g = N / D,
// 1 + g (g + k) times D^2, which is D^2 + N (N + k D).
template <typename V>
int sectionDenominators (Fraction<V> g, int order, const double* damping, V* list, int first)
{
    const auto n = g.numerator, d = g.denominator;
    for (int i = 0; i < order / 2 && i < DesignBatch::maxSections; ++i)
        list[first++] = d * d + n * (n + V::Broadcast (damping[i]) * d);
    return first;
}

// With g = N / D, a section's gains are a1 = D^2 / s, a2 = N D / s and a3 = N^2 / s of its
// denominator s = D^2 + N (N + k D). Inline: called, it takes its vectors through the stack,
// and loading them back waited on the stores as long as the rest of it took.
template <typename V>
__attribute__ ((always_inline)) inline void storeButterworth (DesignBatch::Butterworth& out, V f, V fs,
                                                              Fraction<V> g, V inverseOfD, int order,
                                                              const V* inverses, int u)
{
    const auto n = g.numerator, d = g.denominator;
    (n * inverseOfD).Store (out.warped + u);
    const auto dd = d * d, nd = n * d, nn = n * n;
    for (int i = 0; i < order / 2 && i < DesignBatch::maxSections; ++i)
    {
        (dd * inverses[i]).StorePairs (out.gains[i][0] + 2 * u);
        (nd * inverses[i]).StorePairs (out.gains[i][1] + 2 * u);
        (nn * inverses[i]).StorePairs (out.gains[i][2] + 2 * u);
    }

    if (order % 2 != 0)
    {
        const auto omega = V::Broadcast (2.0 * pi) * f;
        const auto twoFs = fs + fs;
        const auto inverseD = V::Broadcast (1.0) / (twoFs + omega);
        (omega * inverseD).Store (out.c0 + u);
        ((twoFs - omega) * inverseD).Store (out.c1 + u);
    }
}

// sinh x for 0 <= x <= 1 (the peaks' arguments stop at 0.99): its Taylor series to the 15th
// power, relative error below 3e-15, in pairs of terms. Cheaper than an exponential and a
// division, and without their cancellation for small x.
template <typename V>
V sinhOfModerate (V x)
{
    const auto s1 = x * x, s2 = s1 * s1, s4 = s2 * s2;
    const auto c = [] (double value) { return V::Broadcast (value); };
    const auto low = (c (1.0) + c (1.0 / 6.0) * s1) + (c (1.0 / 120.0) + c (1.0 / 5040.0) * s1) * s2;
    const auto high = (c (1.0 / 362880.0) + c (1.0 / 39916800.0) * s1) +
                      (c (1.0 / 6227020800.0) + c (1.0 / 1307674368000.0) * s1) * s2;
    return x * (low + high * s4);
}

// sin x for |x| <= pi / 2: its Taylor series to the 19th power, within 3e-16 there, in pairs
// of terms. A peak's angle w lies in 0 .. 3.12, so its sine is sin (min (w, pi - w)) and its
// cosine sin (pi / 2 - w), with neither a library call nor its range reduction.
template <typename V>
V sinOfModerate (V x)
{
    const auto z = x * x, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const auto c = [] (double value) { return V::Broadcast (value); };
    const auto low = (c (1.0) + c (-1.0 / 6.0) * z) + (c (1.0 / 120.0) + c (-1.0 / 5040.0) * z) * z2;
    const auto middle = (c (1.0 / 362880.0) + c (-1.0 / 39916800.0) * z) +
                        (c (1.0 / 6227020800.0) + c (-1.0 / 1307674368000.0) * z) * z2;
    const auto high = c (1.0 / 355687428096000.0) + c (-1.0 / 121645100408832000.0) * z;
    return x * (low + middle * z4 + high * z8);
}

template <typename V>
void storePeak (DesignBatch::Peak& out, V alpha, V cs, V inverseA0, int u)
{
    const auto amplitude = V::Broadcast (ResonancePeakFilter::peakAmplitude);
    const auto inverseAmplitude = V::Broadcast (1.0 / ResonancePeakFilter::peakAmplitude);
    const auto one = V::Broadcast (1.0);
    const auto b1 = V::Broadcast (-2.0) * cs * inverseA0;

    alpha.Store (out.alpha + u);
    cs.Store (out.cosine + u);
    ((one + alpha * amplitude) * inverseA0).Store (out.b0 + u);
    b1.Store (out.b1 + u);
    ((one - alpha * amplitude) * inverseA0).Store (out.b2 + u);
    b1.Store (out.a1 + u);
    ((one - alpha * inverseAmplitude) * inverseA0).Store (out.a2 + u);
}

// What a vector of updates carries from one stage of its design to the next.
template <typename V>
struct InFlight
{
    V fs, hpF, lpF;
    Fraction<V> hpG, lpG;
    V hpAngle, lpAngle, hpSin, hpCos, lpSin, lpCos;
    // Every section's denominator, both tangents' and, where the peaks are designed, both
    // sines, inverted together; then a0 = 1 + alpha / A of both peaks.
    V inverses[2 * DesignBatch::maxSections + 4];
    V hpAlpha, lpAlpha;
    V a0[2];
};

// Where the lowpass's denominators start and where both filters' end, the same for every
// update of the batch.
struct DenominatorPlaces
{
    int lpStart = 0, end = 0;
};

// The tangents, the denominators and the peaks' angles, up to the division.
template <typename V>
DenominatorPlaces beginButterworth (DesignBatch& b, int u, InFlight<V>& d)
{
    const auto inverseFs = V::Broadcast (1.0) / d.fs;
    const auto nyquistLimit = V::Broadcast ((double) 0.498f) * d.fs;
    const auto warpedAngle = [&] (V f) { return V::Broadcast (pi) * Min (f, nyquistLimit) * inverseFs; };
    d.hpG = tanAsFraction (warpedAngle (d.hpF));
    d.lpG = tanAsFraction (warpedAngle (d.lpF));

    DenominatorPlaces places;
    places.lpStart = sectionDenominators (d.hpG, b.hpOrder, b.hpDamping, d.inverses, 0);
    places.end = sectionDenominators (d.lpG, b.lpOrder, b.lpDamping, d.inverses, places.lpStart);
    d.inverses[places.end++] = d.hpG.denominator;
    d.inverses[places.end++] = d.lpG.denominator;

    if (b.peaks)
    {
        // A float times a float is exact in double, so rounding it gives the float product.
        const auto lpPeakF = RoundToFloat (d.lpF * V::Broadcast ((double) DesignBatch::lpPeakRatio));
        lpPeakF.Store (b.lpPeakFrequency + u);

        const auto peakAngle = [&] (V f) {
            return Min (V::Broadcast (2.0 * pi) * f * inverseFs,
                        V::Broadcast (ResonancePeakFilter::maxAngle));
        };
        d.hpAngle = peakAngle (d.hpF);
        d.lpAngle = peakAngle (lpPeakF);
        const auto sine = [] (V angle) { return sinOfModerate (Min (angle, V::Broadcast (pi) - angle)); };
        const auto cosine = [] (V angle) { return sinOfModerate (V::Broadcast (pi / 2.0) - angle); };
        d.hpSin = sine (d.hpAngle);
        d.hpCos = cosine (d.hpAngle);
        d.lpSin = sine (d.lpAngle);
        d.lpCos = cosine (d.lpAngle);
        d.inverses[places.end] = d.hpSin;
        d.inverses[places.end + 1] = d.lpSin;
    }
    return places;
}

// The filters' gains, and the peaks' alpha and a0, from the inverses.
template <typename V>
void storeButterworthAndBeginPeaks (DesignBatch& b, int u, InFlight<V>& d, DenominatorPlaces places)
{
    const auto* inverses = d.inverses;
    storeButterworth (b.hp, d.hpF, d.fs, d.hpG, inverses[places.end - 2], b.hpOrder, inverses, u);
    storeButterworth (b.lp, d.lpF, d.fs, d.lpG, inverses[places.end - 1], b.lpOrder,
                      inverses + places.lpStart, u);

    if (! b.peaks)
        return;

    const auto alphaOf = [] (double bandwidth, V angle, V sine, V inverseSine)
    {
        const auto x = Min (V::Broadcast (ResonancePeakFilter::halfLn2 * bandwidth) * angle * inverseSine,
                            V::Broadcast (ResonancePeakFilter::maxSinhArgument));
        return sine * sinhOfModerate (x);
    };
    d.hpAlpha = alphaOf (b.hpBandwidth, d.hpAngle, d.hpSin, inverses[places.end]);
    d.lpAlpha = alphaOf (b.lpBandwidth, d.lpAngle, d.lpSin, inverses[places.end + 1]);

    const auto one = V::Broadcast (1.0);
    const auto inverseAmplitude = V::Broadcast (1.0 / ResonancePeakFilter::peakAmplitude);
    d.a0[0] = one + d.hpAlpha * inverseAmplitude;
    d.a0[1] = one + d.lpAlpha * inverseAmplitude;
}

// The designs go stage by stage across all the batch's vectors rather than vector by vector.
// Each design is a long chain of dependent operations around its two divisions; in a stage's
// short loop, the processor overlaps the chains of successive vectors. Every lane takes the
// same operations in the same order either way.
template <typename V>
void Design (DesignBatch& b)
{
    constexpr int maxVectors = (DesignBatch::capacity + V::width - 1) / V::width;
    const auto needed = (b.count + V::width - 1) / V::width;
    const auto vectors = needed < maxVectors ? needed : maxVectors;
    InFlight<V> flights[maxVectors];

    for (int v = 0; v < vectors; ++v)
    {
        const auto u = v * V::width;
        auto& d = flights[v];
        d.fs = V::Load (b.sampleRate + u);
        ExpOfFloats (V::Load (b.hpLogCutoff + u), V::Load (b.lpLogCutoff + u), d.hpF, d.lpF);
        d.hpF.Store (b.hpCutoff + u);
        d.lpF.Store (b.lpCutoff + u);
    }

    if (! b.butterworth)
        return;

    DenominatorPlaces places;
    for (int v = 0; v < vectors; ++v)
        places = beginButterworth (b, v * V::width, flights[v]);

    const auto inverseCount = b.peaks ? places.end + 2 : places.end;
    for (int v = 0; v < vectors; ++v)
        invertAll (flights[v].inverses, inverseCount);

    for (int v = 0; v < vectors; ++v)
        storeButterworthAndBeginPeaks (b, v * V::width, flights[v], places);

    if (! b.peaks)
        return;

    for (int v = 0; v < vectors; ++v)
    {
        auto& d = flights[v];
        invertAll (d.a0, 2);
        storePeak (b.hpPeak, d.hpAlpha, d.hpCos, d.a0[0], v * V::width);
        storePeak (b.lpPeak, d.lpAlpha, d.lpCos, d.a0[1], v * V::width);
    }
}
} // namespace
} // namespace designkernel
