// The two LFOs as the control-rate update drives them: wobble and tempo alignment before
// the pass, then one step of each LFO, its share of the four modulation sums, and its speed
// for the next step.
#include "plugin/ControlMath.h"
#include "plugin/FloorOf.h"
#include "plugin/PluginProcessor.h"

namespace
{
constexpr float speedFactorMin = 0.01f;
constexpr float speedFactorMax = 1.99f;

float fractionalPart (double x)
{
    return (float) (x - FloorOf (x));
}

// Phases that left float range (absurd host tempi) restart instead of poisoning the output.
void keepPhaseInRange (float& phase)
{
    // Nearly always in range already, which one comparison tells.
    if (std::abs (phase) < 1.0f)
        return;

    if (phase >= 1.0f)
        phase -= 1.0f;

    if (! std::isfinite (phase))
        phase = 0.0f;
}

// A function object rather than a function, so that the caches inline it.
constexpr auto exponential = [] (float exponent) { return controlmath::Exp (exponent); };

// The natural logarithm of a free LFO's speed in Hz.
float freeSpeedExponent (float speedSetting, float speedFactor)
{
    return speedSetting * speedFactor * speedFactor * 6.9077554f - 3.912023f;
}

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

void MainAudioProcessor::followHostPhase (size_t lfo, int frame)
{
    // "Tempo" sync: the LFO takes the host's phase once it has drifted from it.
    auto& state = *lfoStates[lfo];
    const auto hostPhase = runPositions.HostPhase ((int) lfo, frame);
    auto drift = fractionalPart ((double) (state.phase - hostPhase));
    if (drift >= 0.5f)
        drift = 1.0f - drift;

    if (drift >= settings.lfos[lfo].syncTolerance)
    {
        state.walk = 0.0f;
        state.syncPhase = state.phase = state.phaseB = state.phaseC = hostPhase;
    }
}

forcedinline float MainAudioProcessor::speedFactorFor (int lfo)
{
    const auto i = (size_t) lfo;
    const auto other = (size_t) (numLfos - 1 - lfo);
    const auto drive = settings.lfos[i].drivenBy;
    auto factor = 1.0f;

    if (std::abs (drive) > lfo::targetDeadZone)
    {
        auto& driver = *lfoStates[other];
        const auto v = lfo::ApplyCurve (lfo::RawOutput (driver), driver.curvePower);
        factor = (1.0f + 0.5f * drive * v) * (1.0f + 0.5f * drive * v);
    }

    const auto wobbles = wobbleDepth[i] > 0.01f;
    if (wobbles)
    {
        const auto wobble = lfo::triangle (wobblePhase[i]) * wobbleDepth[i] + 1.0f;
        factor *= wobble * wobble;
    }

    if (std::abs (drive) > lfo::targetDeadZone || wobbles)
        factor = std::clamp (factor, speedFactorMin, speedFactorMax);

    return factor;
}

forcedinline void MainAudioProcessor::advanceLfo (size_t i, ModulationSums& sums)
{
    auto& s = *lfoStates[i];

    wobblePhase[i] += wobbleRate[i];
    if (wobblePhase[i] >= 1.0f)
        wobblePhase[i] = 0.0f;

    if (s.slewValue < s.slewTarget)
        s.slewValue = std::min (s.slewValue + s.slewStep, s.slewTarget);
    else if (s.slewValue > s.slewTarget)
        s.slewValue = std::max (s.slewValue - s.slewStep, s.slewTarget);

    s.phase += s.increment;
    s.phaseB += s.incrementB;
    s.phaseC += s.incrementC;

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

    for (auto* phase : { &s.phase, &s.phaseB, &s.phaseC, &s.syncPhase })
        keepPhaseInRange (*phase);

    const auto output = lfo::ApplyCurve (lfo::RawOutput (s), s.curvePower);

    // An amount that is not routed is zero here and adds nothing.
    const auto& amounts = settings.lfos[i].routedAmounts;
    sums.active = sums.active || settings.lfos[i].routed;
    sums.hpFreq += amounts[0] * output;
    sums.lpFreq += amounts[1] * output;
    sums.hpReso += amounts[2] * output;
    sums.lpReso += amounts[3] * output;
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
            updateLfoSpeed ((int) i, (float) fs, speedFactorFor ((int) i), 0.0f);
    }
}

void MainAudioProcessor::stepPeriodicLfos (float inverseSampleRate, ModulationSums& sums)
{
    // runLfos for LFOs of the periodic shapes, whose speeds need none of updateLfoSpeed's
    // other cases; a speed is worked out afresh, as its inputs move on every frame. The sums
    // are added up in a local copy, which the LFOs' stores cannot touch, so they stay in
    // registers.
    auto localSums = sums;
    for (size_t i = 0; i < (size_t) numLfos; ++i)
    {
        advanceLfo (i, localSums);

        const auto& lfo = settings.lfos[i];
        const auto tempoLocked = lfo.sync == 3;
        auto hz = tempoLocked ? lfo.tempoHz : 0.0f;
        if (hz == 0.0f)
            hz = controlmath::Exp (
                freeSpeedExponent (lfo.speed, tempoLocked ? 1.0f : speedFactorFor ((int) i)));

        lfoStates[i]->amplitude = 1.0f;
        setPeriodicSpeed (*lfoStates[i], lfo.shape, hz, inverseSampleRate);
    }
    sums = localSums;
}

void MainAudioProcessor::updateLfoSpeed (int lfo, float sampleRate, float speedFactor, float hz)
{
    auto& s = *lfoStates[(size_t) lfo];

    // Free speed 0.02 .. 20 Hz; also the fallback of a tempo-locked LFO without a host tempo.
    if (hz == 0.0f)
        hz = freeSpeeds[(size_t) lfo].Get (freeSpeedExponent (settings.lfos[(size_t) lfo].speed, speedFactor),
                                           exponential);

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

forcedinline void MainAudioProcessor::setPeriodicSpeed (LfoState& s, int shape, float hz,
                                                        float inverseSampleRate)
{
    s.shape = (shape >= lfo::Triangle && shape <= lfo::Brownian) ? shape : lfo::Sine;
    s.walkStep = 0.003f * hz;

    if (hz >= 0.0f)
    {
        // Three incommensurate speeds make the "Random tri" shape wander.
        s.increment = hz * inverseSampleRate;
        s.incrementB = 1.28396548763f * hz * inverseSampleRate;
        s.incrementC = 0.82343668762f * hz * inverseSampleRate;
    }
    else
    {
        s.increment = 0.0f;
    }

    s.slewStep = 0.01f * inverseSampleRate;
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
