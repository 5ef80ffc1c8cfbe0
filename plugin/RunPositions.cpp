#include "plugin/RunPositions.h"

#include "plugin/FloorOf.h"

#include <algorithm>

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
        for (int n = 0; n < count; ++n)
        {
            const auto x = ppq[n] * cyclesPerQuarterNote + 0.5 - (double) s.phase;
            hostPhase[lfo][n] = (float) (x - FloorOf (x));
        }
    }
}
