#include "editor/SpectrumAnalyser.h"

#include "plugin/SpectrumTap.h"

#include <algorithm>
#include <cmath>

namespace
{
// A new reading replaces a level above it at once and pulls a level below it down by this
// share per frame, so peaks stay readable while the picture still follows the music.
constexpr float fallShare = 0.25f;
// A full-scale sine through a Hann window gives a bin magnitude of N / 4.
constexpr float hannSineGain = 0.25f;
} // namespace

SpectrumAnalyser::SpectrumAnalyser()
    : history ((size_t) fftSize, 0.0f)
    , pulled ((size_t) SpectrumTap::capacity, 0.0f)
    , transform ((size_t) fftSize * 2, 0.0f)
    , levelsDb ((size_t) fftSize / 2 + 1, floorDb)
{
}

void SpectrumAnalyser::Reset()
{
    std::fill (history.begin(), history.end(), 0.0f);
    std::fill (levelsDb.begin(), levelsDb.end(), floorDb);
}

bool SpectrumAnalyser::Update (SpectrumTap& tap, double sampleRate)
{
    if (std::isfinite (sampleRate) && sampleRate > 0.0)
        rate = sampleRate;

    const auto count = tap.Pull (pulled.data(), (int) pulled.size());
    if (count == 0)
        return false;

    for (int i = 0; i < count; ++i)
    {
        const auto x = pulled[(size_t) i];
        history[(size_t) historyWrite] = std::isfinite (x) ? x : 0.0f;
        historyWrite = (historyWrite + 1) % fftSize;
    }

    // Oldest sample first, so the window is centred on the middle of the history.
    for (int i = 0; i < fftSize; ++i)
        transform[(size_t) i] = history[(size_t) ((historyWrite + i) % fftSize)];
    std::fill (transform.begin() + fftSize, transform.end(), 0.0f);

    window.multiplyWithWindowingTable (transform.data(), (size_t) fftSize);
    fft.performFrequencyOnlyForwardTransform (transform.data(), true);

    const auto scale = 1.0f / (hannSineGain * (float) fftSize);
    for (size_t bin = 0; bin < levelsDb.size(); ++bin)
    {
        const auto db = juce::jlimit (floorDb, ceilingDb,
                                      juce::Decibels::gainToDecibels (transform[bin] * scale, floorDb));
        auto& level = levelsDb[bin];
        level = db > level ? db : level + fallShare * (db - level);
    }

    return true;
}

float SpectrumAnalyser::GetLevelDb (double hz) const
{
    const auto position = hz * fftSize / rate;
    if (! (position >= 0.0) || position >= (double) (levelsDb.size() - 1))
        return floorDb;

    const auto below = (size_t) position;
    const auto fraction = (float) (position - (double) below);
    return levelsDb[below] + fraction * (levelsDb[below + 1] - levelsDb[below]);
}
