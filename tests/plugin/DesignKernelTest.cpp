// Each design kernel the processor can run, against the textbook formulas of the designs, over
// every order, the sample rates hosts use and cutoffs across the whole range. The kernels
// share one division among many denominators, which must cost no more than rounding.
#include "KernelsOfThisProcessor.h"
#include "plugin/DesignBatch.h"
#include "plugin/ResonancePeakFilter.h"

#include <gtest/gtest.h>

#include <cpuid.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using kestrin::test::KernelsOfThisProcessor;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Relative error, against a scale for values that pass through zero.
void expectClose (double actual, double expected, double scale, const std::string& what)
{
    ASSERT_LE (std::abs (actual - expected), 1.0e-12 * std::max (std::abs (expected), scale)) << what;
}

void fillDampings (double (&damping)[DesignBatch::maxSections], int order)
{
    for (int i = 0; i < DesignBatch::maxSections; ++i)
        damping[i] = ButterworthFilter::SectionDamping (order / 2, i);
}

void checkButterworth (const DesignBatch::Butterworth& d, int u, int order, double f, double fs,
                       const std::string& what)
{
    const auto g = std::tan (pi * std::min (f, (double) 0.498f * fs) / fs);
    expectClose (d.warped[u], g, 0.0, what + " g");

    for (int i = 0; i < order / 2; ++i)
    {
        const auto k = 2.0 * std::sin (pi * (2.0 * i + 1.0) / (4.0 * (order / 2)));
        const auto a1 = 1.0 / (1.0 + g * (g + k));
        const double expected[] = { a1, g * a1, g * g * a1 };
        for (int j = 0; j < 3; ++j)
        {
            // One value for each channel.
            const auto* pair = &d.gains[i][j][2 * u];
            ASSERT_EQ (pair[0], pair[1]) << what << " gain " << j;
            expectClose (pair[0], expected[j], 0.0, what + " gain " + std::to_string (j));
        }
    }

    if (order % 2 != 0)
    {
        const auto omega = 2.0 * pi * f;
        expectClose (d.c0[u], omega / (2.0 * fs + omega), 0.0, what + " c0");
        expectClose (d.c1[u], (2.0 * fs - omega) / (2.0 * fs + omega), 0.0, what + " c1");
    }
}

void checkPeak (const DesignBatch::Peak& d, int u, double f, double fs, double bandwidth,
                const std::string& what)
{
    const auto w = std::min (2.0 * pi * f / fs, ResonancePeakFilter::maxAngle);
    const auto alpha =
        std::sin (w) * std::sinh (std::min (ResonancePeakFilter::halfLn2 * bandwidth * w / std::sin (w),
                                            ResonancePeakFilter::maxSinhArgument));
    const auto A = ResonancePeakFilter::peakAmplitude;
    const auto a0 = 1.0 + alpha / A;
    expectClose (d.alpha[u], alpha, 0.0, what + " alpha");
    expectClose (d.b0[u], (1.0 + alpha * A) / a0, 1.0, what + " b0");
    expectClose (d.b1[u], -2.0 * std::cos (w) / a0, 1.0, what + " b1");
    expectClose (d.b2[u], (1.0 - alpha * A) / a0, 1.0, what + " b2");
    expectClose (d.a1[u], -2.0 * std::cos (w) / a0, 1.0, what + " a1");
    expectClose (d.a2[u], (1.0 - alpha / A) / a0, 1.0, what + " a2");
}
} // namespace

TEST (DesignKernel, EveryKernelMatchesTheTextbookDesigns)
{
    const int orders[] = { 0, 1, 2, 4, 8 };
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 768000.0 };

    for (const auto& kernel : KernelsOfThisProcessor())
    {
        for (const auto order : orders)
        {
            for (const auto fs : rates)
            {
                auto batch = std::make_unique<DesignBatch>();
                auto& b = *batch;
                b.peaks = true;
                b.hpOrder = order;
                b.lpOrder = orders[(size_t) (order + 1) % std::size (orders)];
                fillDampings (b.hpDamping, b.hpOrder);
                fillDampings (b.lpDamping, b.lpOrder);
                b.hpBandwidth = 0.5 + 0.25 * order;
                b.lpBandwidth = 3.0 - 0.25 * order;

                // Odd counts leave a partly used last vector; the controls span 20 Hz .. 20 kHz.
                b.count = DesignBatch::capacity - 1;
                for (int u = 0; u < b.count; ++u)
                {
                    b.sampleRate[u] = fs;
                    b.hpLogCutoff[u] = (double) (2.9957323f + 6.9077549f * (float) u / (float) (b.count - 1));
                    b.lpLogCutoff[u] = (double) (2.9957323f + 6.9077549f * (float) (b.count - 1 - u) /
                                                                  (float) (b.count - 1));
                }

                kernel.design (b);

                for (int u = 0; u < b.count; ++u)
                {
                    const auto what = kernel.name + ", order " + std::to_string (order) + ", " +
                                      std::to_string ((int) fs) + " Hz, update " + std::to_string (u);
                    const auto hpF = (double) std::exp ((float) b.hpLogCutoff[u]);
                    const auto lpF = (double) std::exp ((float) b.lpLogCutoff[u]);
                    // The C library's float exp and a rounded double one may differ in the last bit.
                    ASSERT_NEAR (b.hpCutoff[u], hpF, 1.2e-7 * hpF) << what;
                    ASSERT_NEAR (b.lpCutoff[u], lpF, 1.2e-7 * lpF) << what;
                    checkButterworth (b.hp, u, b.hpOrder, b.hpCutoff[u], fs, what + " highpass");
                    checkButterworth (b.lp, u, b.lpOrder, b.lpCutoff[u], fs, what + " lowpass");
                    checkPeak (b.hpPeak, u, b.hpCutoff[u], fs, b.hpBandwidth, what + " highpass peak");
                    checkPeak (b.lpPeak, u, b.lpPeakFrequency[u], fs, b.lpBandwidth, what + " lowpass peak");
                }
            }
        }
    }
}

// Code built for AVX must leave the upper halves of the vector registers clean, or every SSE
// instruction after it, in the plug-in and in the host, runs many times slower on many
// processors. The processor reports whether they are in use (XINUSE, where it has XGETBV 1).
TEST (DesignKernel, TheWideKernelLeavesTheUpperRegisterHalvesClean)
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (! designkernel::HasAvx2() || ! __get_cpuid_count (0x0d, 1, &eax, &ebx, &ecx, &edx) || (eax & 4u) == 0)
        GTEST_SKIP() << "no AVX2 kernel or no XGETBV 1 here";

    auto batch = std::make_unique<DesignBatch>();
    batch->count = 5;
    batch->hpOrder = batch->lpOrder = 8;
    for (int u = 0; u < batch->count; ++u)
        batch->sampleRate[u] = 48000.0;

    designkernel::DesignWithAvx2 (*batch);
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1u));
    EXPECT_EQ (low & 4u, 0u) << "upper halves of the AVX registers left in use";
}
