/*
 * Runs the same chain as HandWrittenChain with both channels in one SSE2 pair of doubles, left in
 * lane 0 and right in lane 1. The constructor broadcasts the fixed coefficients to both lanes and
 * zeroes the state. Process then does the arithmetic once per sample pair, with SLEEF's vector
 * sine in place of std::sin.
 */
#include "HandWrittenVectorChain.h"

#include "StaticChainDesign.h"

#include <sleef.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
}

HandWrittenVectorChain::HandWrittenVectorChain (double fs, double highpassHz, double lowpassHz,
                                                double resonance)
    : amount (_mm_set1_pd (resonance))
{
    // The peaks' divisions folded into normalised coefficients, as the plug-in does.
    const StaticChainDesign design (fs, highpassHz, lowpassHz);
    // Both channels share one design, so each coefficient is the same in both lanes.
    for (size_t i = 0; i < sections.size(); ++i)
    {
        const auto& c = design.sections[i];
        sections[i] = { _mm_set1_pd (c.a1), _mm_set1_pd (c.a2), _mm_set1_pd (c.a3), _mm_set1_pd (c.k) };
    }
    for (size_t p = 0; p < peaks.size(); ++p)
    {
        const auto& c = design.peaks[p];
        // Dividing by a0 once here saves a division per sample, at the cost of rounding that can
        // differ slightly from the scalar version.
        peaks[p] = { _mm_set1_pd (c.b0 / c.a0), _mm_set1_pd (c.b1 / c.a0), _mm_set1_pd (c.b2 / c.a0),
                     _mm_set1_pd (c.a1 / c.a0), _mm_set1_pd (c.a2 / c.a0) };
    }

    // Fills eight section states and two per peak, matching the loop bounds in Process.
    for (auto* states : { ic1, ic2 })
        std::fill (states, states + 8, _mm_setzero_pd());
    for (auto* states : { x1, x2, y1, y2 })
        std::fill (states, states + 2, _mm_setzero_pd());
}

void HandWrittenVectorChain::Process (float* left, float* right, int numSamples)
{
    const auto halfPi = _mm_set1_pd (pi / 2.0);
    const auto minusHalfPi = _mm_set1_pd (-pi / 2.0);

    for (int n = 0; n < numSamples; ++n)
    {
        // _mm_set_pd takes the high lane first, so left lands in lane 0; the reads at the end rely
        // on this.
        auto x = _mm_set_pd ((double) right[n], (double) left[n]);

        for (size_t i = 0; i < 8; ++i)
        {
            const auto& c = sections[i];
            const auto v3 = _mm_sub_pd (x, ic2[i]);
            const auto v1 = _mm_add_pd (_mm_mul_pd (c.a1, ic1[i]), _mm_mul_pd (c.a2, v3));
            const auto v2 =
                _mm_add_pd (_mm_add_pd (ic2[i], _mm_mul_pd (c.a2, ic1[i])), _mm_mul_pd (c.a3, v3));
            ic1[i] = _mm_sub_pd (_mm_add_pd (v1, v1), ic1[i]);
            ic2[i] = _mm_sub_pd (_mm_add_pd (v2, v2), ic2[i]);
            // Sections 0 to 3 give the highpass output and 4 to 7 the lowpass one, as in the
            // scalar chain.
            x = i < 4 ? _mm_sub_pd (_mm_sub_pd (x, _mm_mul_pd (c.k, v1)), v2) : v2;

            // The two peaks sit after the fourth section, between the highpass and lowpass halves.
            if (i == 3)
            {
                for (size_t p = 0; p < 2; ++p)
                {
                    const auto& c2 = peaks[p];
                    const auto y =
                        _mm_sub_pd (_mm_add_pd (_mm_add_pd (_mm_mul_pd (c2.b0, x), _mm_mul_pd (c2.b1, x1[p])),
                                                _mm_mul_pd (c2.b2, x2[p])),
                                    _mm_add_pd (_mm_mul_pd (c2.a1, y1[p]), _mm_mul_pd (c2.a2, y2[p])));
                    x2[p] = x1[p];
                    x1[p] = x;
                    y2[p] = y1[p];
                    y1[p] = y;
                    const auto added =
                        _mm_min_pd (_mm_max_pd (_mm_mul_pd (_mm_sub_pd (y, x), amount), minusHalfPi), halfPi);
                    x = _mm_add_pd (x, Sleef_sind2_u35 (added));
                }
            }
        }

        left[n] = (float) _mm_cvtsd_f64 (x);
        // unpackhi copies lane 1 into lane 0 so that _mm_cvtsd_f64 can read the right channel.
        right[n] = (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (x, x));
    }
}
