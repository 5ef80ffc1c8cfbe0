#include "plugin/RunPositions.h"

#include "plugin/ControlMathVectors.h"
#include "plugin/FloorOf.h"

#include <algorithm>
#include <emmintrin.h>

namespace
{
bool withinShiftRange (__m128d x)
{
    const auto magnitude = _mm_andnot_pd (_mm_set1_pd (-0.0), x);
    return _mm_movemask_pd (_mm_cmplt_pd (magnitude, _mm_set1_pd (2251799813685248.0))) == 0b11; // 2^51
}

// FloorOf of both lanes, for magnitudes below 2^51: the nearest whole number, less one where
// it lies above x. Floors are exact, so they are FloorOf's to the bit.
__m128d floorWithinShiftRange (__m128d x)
{
    const auto shift = _mm_set1_pd (controlmath::roundingShift);
    const auto nearest = _mm_sub_pd (_mm_add_pd (x, shift), shift);
    return _mm_sub_pd (nearest, _mm_and_pd (_mm_cmpgt_pd (nearest, x), _mm_set1_pd (1.0)));
}
} // namespace

void RunPositions::fill (const HostTransport& transport, const BlockSettings& settings)
{
    if (transport.hasPosition)
        transport.FillPpq (first, count, rate, ppq);
    else
        std::fill (ppq, ppq + count, 0.0);

    // "Tempo" sync follows the host's phase: frac (ppq / length + 1/2 - phase setting).
    for (size_t lfo = 0; lfo < settings.lfos.size(); ++lfo)
    {
        const auto& s = settings.lfos[lfo];
        if (s.sync != 3)
            continue;

        const auto cyclesPerQuarterNote = 1.0 / (double) s.tempoLength;
        const auto phase = (double) s.phase;
        auto n = 0;
        for (; n + 2 <= count; n += 2)
        {
            const auto x = _mm_sub_pd (
                _mm_add_pd (_mm_mul_pd (_mm_loadu_pd (ppq + n), _mm_set1_pd (cyclesPerQuarterNote)),
                            _mm_set1_pd (0.5)),
                _mm_set1_pd (phase));
            if (! withinShiftRange (x))
                break;
            const auto fraction = _mm_cvtpd_ps (_mm_sub_pd (x, floorWithinShiftRange (x)));
            _mm_storel_pi (reinterpret_cast<__m64*> (&hostPhase[lfo][n]), fraction);
        }

        for (; n < count; ++n)
        {
            const auto x = ppq[n] * cyclesPerQuarterNote + 0.5 - phase;
            hostPhase[lfo][n] = (float) (x - FloorOf (x));
        }
    }
}
