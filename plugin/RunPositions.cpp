#include "plugin/RunPositions.h"

#include "plugin/FloorOf.h"

void RunPositions::fill (const HostTransport& transport, const BlockSettings& settings)
{
    for (int n = 0; n < count; ++n)
        ppq[n] = transport.hasPosition ? transport.PpqAtFrame (first + n, rate) : 0.0;

    // "Tempo" sync follows the host's phase: frac (ppq / length + 1/2 - phase setting).
    for (size_t lfo = 0; lfo < settings.lfos.size(); ++lfo)
    {
        const auto& s = settings.lfos[lfo];
        if (s.sync != 3)
            continue;

        for (int n = 0; n < count; ++n)
        {
            const auto x = ppq[n] / (double) s.tempoLength + 0.5 - (double) s.phase;
            hostPhase[lfo][n] = (float) (x - FloorOf (x));
        }
    }
}
