// The two LFOs as the control-rate update drives them: wobble and tempo alignment before
// the pass, then one step of each LFO, its share of the four modulation sums, and its speed
// for the next step.
#include "plugin/ControlMath.h"
#include "plugin/ControlSteps.h"
#include "plugin/FloorOf.h"
#include "plugin/LfoSpeed.h"
#include "plugin/PluginProcessor.h"

namespace
{
// A function object rather than a function, so that the caches inline it.
constexpr auto exponential = [] (float exponent) { return controlmath::Exp (exponent); };

} // namespace

float MainAudioProcessor::tempoLengthFor (int lfo) const
{
    const auto mode = std::clamp (lfoMode[(size_t) lfo]->GetMode(), 0, (int) tempoLengths.size() - 1);
    return tempoLengths[(size_t) mode];
}

bool MainAudioProcessor::isLfoTempoSynced (int lfo) const
{
    if (lfo < 0 || lfo >= numLfos)
        return false;

    const auto sync = lfoSyncType[(size_t) lfo]->GetMode();
    return sync == 3 || sync == 4;
}

void MainAudioProcessor::ResetLfo (int lfo)
{
    if (lfo < 0 || lfo >= numLfos)
        return;

    lfoResetRequested[(size_t) lfo].store (true, std::memory_order_relaxed);
    RequestRecalculation();
}

void MainAudioProcessor::applyPendingLfoResets()
{
    // A plain load first: the update may run on every sample, and an exchange is a locked
    // instruction.
    for (size_t i = 0; i < (size_t) numLfos; ++i)
        if (lfoResetRequested[i].load (std::memory_order_relaxed) &&
            lfoResetRequested[i].exchange (false, std::memory_order_relaxed))
            lfoStates[i]->Reset();
}

void MainAudioProcessor::publishLfoDisplays()
{
    for (size_t i = 0; i < (size_t) numLfos; ++i)
        lfoDisplays[i].Publish (*lfoStates[i]);
}

void MainAudioProcessor::updateWobbles (double fs)
{
    // The wobble's speed and depth follow from block settings and the rate alone.
    if (fs == wobbleSampleRate)
        return;

    wobbleSampleRate = fs;
    for (size_t i = 0; i < (size_t) numLfos; ++i)
    {
        const auto base = 0.001f * (float) (55 - (int) i);
        const auto speed = settings.lfos[i].speed;
        const auto sync = settings.lfos[i].sync;

        if (sync == 1) // Wobbly
        {
            wobbleRate[i] =
                wobbleSpeeds[i].Get ((base + 0.2297f) * speed * 5.7037826f - 4.6051702f, exponential) /
                (float) fs;
            wobbleDepth[i] = 0.01f;
        }
        else if (sync == 2) // Drunk
        {
            wobbleRate[i] =
                wobbleSpeeds[i].Get ((base + 0.3297f) * speed * 5.857933f - 4.6051702f, exponential) /
                (float) fs;
            wobbleDepth[i] = 0.12f;
        }
        else
        {
            wobbleRate[i] = 0.0f;
            wobbleDepth[i] = 0.0f;
        }
    }
}

void MainAudioProcessor::prepareLfos (double fs, int frame)
{
    updateWobbles (fs);

    for (size_t i = 0; i < (size_t) numLfos; ++i)
    {
        if (settings.lfos[i].sync == 3)
            followHostPhase (i, frame);

        lfoStates[i]->curvePower = settings.lfos[i].curvePower;
    }
}

bool MainAudioProcessor::followHostPhase (size_t lfo, int frame)
{
    auto& state = *lfoStates[lfo];
    float hostPhase;
    if (! driftedFromHost (lfo, frame, state.phase, hostPhase))
        return false;

    state.walk = 0.0f;
    state.syncPhase = state.phase = state.phaseB = state.phaseC = hostPhase;
    return true;
}

float MainAudioProcessor::curvedOutputOf (size_t lfo)
{
    auto& s = *lfoStates[lfo];
    return lfo::ApplyCurve (lfo::RawOutput (s), s.curvePower);
}

template <typename DriverOutput>
forcedinline float MainAudioProcessor::speedFactorFor (int lfo, DriverOutput&& driverOutput)
{
    const auto i = (size_t) lfo;
    return lfo::SpeedFactor (settings.lfos[i].drivenBy, driverOutput, wobblePhase[i], wobbleDepth[i]);
}

forcedinline void MainAudioProcessor::advanceLfo (size_t i, ModulationSums& sums)
{
    auto& s = *lfoStates[i];

    stepWobble (i);
    lfo::StepSlew (s);
    lfo::AdvancePhases (s);

    if (s.shape == lfo::Brownian)
    {
        s.walk = std::clamp ((float) s.distribution (s.generator) * s.walkStep + s.walk, -1.0f, 1.0f);
        s.syncPhase += s.increment;
    }
    else if (s.tempoLocked && (s.shape == lfo::DecayTriangle || s.shape == lfo::FractalSaw))
    {
        // Pull the free-running phase toward the host-derived one.
        auto d = std::abs (s.syncPhase - s.phase);
        if (d >= 0.5f)
            d = -d;

        if (s.syncPhase > s.phase)
            s.phase = std::min (s.phase + d * s.increment, s.syncPhase);
        else if (s.syncPhase < s.phase)
            s.phase = std::max (s.phase - d * s.increment, s.syncPhase);
    }

    lfo::KeepPhasesInRange (s);

    addToSums (i, lfo::ApplyCurve (lfo::RawOutput (s), s.curvePower), sums);
}

void MainAudioProcessor::runLfos (double fs, ModulationSums& sums)
{
    for (size_t i = 0; i < (size_t) numLfos; ++i)
    {
        advanceLfo (i, sums);

        // A tempo-locked LFO's speed comes from the tempo alone: its speed factor is not needed.
        if (settings.lfos[i].sync == 3)
            updateLfoSpeed ((int) i, (float) fs, 1.0f, settings.lfos[i].tempoHz);
        else
            updateLfoSpeed ((int) i, (float) fs,
                            speedFactorFor ((int) i, [this, i] { return curvedOutputOf (numLfos - 1 - i); }),
                            0.0f);
    }
}

void MainAudioProcessor::updateLfoSpeed (int lfo, float sampleRate, float speedFactor, float hz)
{
    auto& s = *lfoStates[(size_t) lfo];

    // Free speed 0.02 .. 20 Hz; also the fallback of a tempo-locked LFO without a host tempo.
    if (hz == 0.0f)
        hz = freeSpeeds[(size_t) lfo].Get (
            ::lfo::FreeSpeedExponent (settings.lfos[(size_t) lfo].speed, speedFactor), exponential);

    s.amplitude = 1.0f;
    const auto shape = settings.lfos[(size_t) lfo].shape;

    auto& last = lastSpeedInputs[(size_t) lfo];
    if (shape == lfo::DecayTriangle || shape == lfo::FractalSaw)
    {
        last.shape = -1;
        s.shape = shape;
        s.walkStep = 0.0f;
        s.increment = s.incrementB = s.incrementC = 0.0f;
        s.slewStep = 0.01f / sampleRate;
        performTempoSync (sampleRate, shape == lfo::DecayTriangle ? 1.0f : 16.0f);
        return;
    }

    // The rest follows from the shape, the speed and the rate; while they stand, so does it.
    if (last.shape == shape && last.hz == hz && last.sampleRate == sampleRate)
        return;
    last = { shape, hz, sampleRate };

    // No division: this runs on every sample for both LFOs while anything is modulated.
    setPeriodicSpeed (s, shape, hz, inverseRate.Get (sampleRate, [] (float rate) { return 1.0f / rate; }));
}

void MainAudioProcessor::performTempoSync (float sampleRate, float lengthMultiplier)
{
    if (! transport.hasPosition)
        return;

    const auto ppq = currentPpq;
    const auto bpm = transport.hasBpm ? transport.bpm : 120.0;
    const auto barFraction = (double) transport.numerator / (double) transport.denominator;

    // Both LFOs take the host phase, whichever of them asked.
    for (size_t i = 0; i < (size_t) numLfos; ++i)
    {
        auto& s = *lfoStates[i];
        lastSpeedInputs[i].shape = -1;
        const auto length = (double) (settings.lfos[i].tempoLength * lengthMultiplier);
        const auto cycles = ppq / barFraction / length;
        const auto f = cycles - FloorOf (cycles);

        if (f > 0.0 && f < 1.0)
        {
            s.tempoLocked = true;
            s.syncPhase = (float) f;
        }

        const auto samplesPerCycle = 60.0 * (double) sampleRate * barFraction * length / bpm;

        if (samplesPerCycle != 0.0)
        {
            s.increment = (float) (1.0 / samplesPerCycle);
            s.incrementB = (float) (0.5 / samplesPerCycle);
            s.incrementC = (float) (2.0 / samplesPerCycle);
        }
        else
        {
            s.increment = s.incrementB = s.incrementC = 0.0f;
        }
    }
}
