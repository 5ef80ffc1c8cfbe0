// The two LFOs across a whole run of updates, LFO by LFO rather than frame by frame. A free
// LFO's speed may follow the other LFO's output; while at most one does, the other runs
// through the whole run first and the follower reads its outputs. Each LFO's speed exponents,
// exponentials, sines and triangles are then taken for all the run's frames together, in whole
// vectors, and only its phases advance frame by frame. When each follows the other, they take
// the run a frame at a time.
// The outputs are those of the frame-by-frame update, bit for bit, which the test of whole
// runs against frame-by-frame updates holds them to.
#include "plugin/ControlMathRun.h"
#include "plugin/ControlSteps.h"
#include "plugin/LfoSpeed.h"

namespace
{
constexpr int capacity = DesignBatch::capacity;

// An LFO's three phases, or their increments, as one vector; the fourth lane is unused.
__m128 phaseVector (float phase, float phaseB, float phaseC)
{
    return _mm_setr_ps (phase, phaseB, phaseC, 0.0f);
}

float lane (__m128 v, int k)
{
    alignas (16) float lanes[4];
    _mm_store_ps (lanes, v);
    return lanes[k];
}

// lfo::KeepPhaseInRange of each phase. They are nearly always in range already, which one
// comparison of all three tells.
__m128 keepPhasesInRange (__m128 phases)
{
    const auto magnitudes = _mm_andnot_ps (_mm_set1_ps (-0.0f), phases);
    if ((_mm_movemask_ps (_mm_cmpnlt_ps (magnitudes, _mm_set1_ps (1.0f))) & 0b111) == 0)
        return phases;

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, phases);
    for (auto& phase : lanes)
        lfo::KeepPhaseInRange (phase);
    return _mm_load_ps (lanes);
}

// lfo::SetIncrements of the three phases at once, with its products in its order.
__m128 incrementsAt (float hz, float inverseSampleRate, __m128 increments)
{
    if (! (hz >= 0.0f))
        return _mm_move_ss (increments, _mm_setzero_ps());

    const auto ratios = phaseVector (1.0f, lfo::phaseBSpeedRatio, lfo::phaseCSpeedRatio);
    return _mm_mul_ps (_mm_mul_ps (ratios, _mm_set1_ps (hz)), _mm_set1_ps (inverseSampleRate));
}

// Whether any of the phases is as far from its host phase as the tolerance, four at a time, by
// the operations of MainAudioProcessor::driftedFromHost; a phase a whole turn or more from
// the host's, which no LFO in step comes near, counts as drifted. n is a multiple of four.
bool anyDrifted (const float* phases, const float* hostPhases, int n, float tolerance)
{
    // The double difference less its floor, -1 or 0 within a turn, rounded to float.
    const auto withinTurn = [] (__m128d difference)
    {
        const auto whole = _mm_and_pd (_mm_cmplt_pd (difference, _mm_setzero_pd()), _mm_set1_pd (-1.0));
        return _mm_cvtpd_ps (_mm_sub_pd (difference, whole));
    };

    auto drifted = _mm_setzero_ps();
    for (int k = 0; k < n; k += 4)
    {
        const auto difference = _mm_sub_ps (_mm_loadu_ps (phases + k), _mm_loadu_ps (hostPhases + k));
        const auto outOfTurn =
            _mm_cmpnlt_ps (_mm_andnot_ps (_mm_set1_ps (-0.0f), difference), _mm_set1_ps (1.0f));
        const auto drift = _mm_movelh_ps (withinTurn (_mm_cvtps_pd (difference)),
                                          withinTurn (_mm_cvtps_pd (_mm_movehl_ps (difference, difference))));
        const auto past = _mm_cmpge_ps (drift, _mm_set1_ps (0.5f));
        const auto folded = _mm_or_ps (_mm_and_ps (past, _mm_sub_ps (_mm_set1_ps (1.0f), drift)),
                                       _mm_andnot_ps (past, drift));
        drifted = _mm_or_ps (drifted, _mm_or_ps (outOfTurn, _mm_cmpge_ps (folded, _mm_set1_ps (tolerance))));
    }
    return _mm_movemask_ps (drifted) != 0;
}

// The triangles of a run's phases, in place.
void trianglesOfRun (float* values, int n)
{
    auto k = 0;
    for (; k + 4 <= n; k += 4)
        _mm_storeu_ps (values + k, lfo::triangles (_mm_loadu_ps (values + k)));
    for (; k < n; ++k)
        values[k] = lfo::triangle (values[k]);
}

// A periodic shape's raw output at these phases, the triangle's inline.
float periodicOutputAt (const LfoState& s, __m128 phases)
{
    if (s.shape == lfo::Triangle)
        return s.amplitude * lfo::triangle (_mm_cvtss_f32 (phases));
    return lfo::PeekOutput (s.shape, s.amplitude, _mm_cvtss_f32 (phases), lane (phases, 1), lane (phases, 2),
                            s.slewValue);
}

bool followsHostTempo (const BlockSettings::Lfo& setting)
{
    return setting.sync == 3;
}

// A tempo-locked LFO's speed comes from the tempo alone.
bool followsOtherLfo (const BlockSettings::Lfo& setting)
{
    return ! followsHostTempo (setting) && std::abs (setting.drivenBy) > lfo::targetDeadZone;
}
} // namespace

void MainAudioProcessor::stepLfosAcrossRun (int firstFrame, int numFrames, float inverseSampleRate,
                                            std::array<RunOfOutputs, numLfos>& outputs)
{
    jassert (numFrames <= capacity);
    const bool follows[] = { followsOtherLfo (settings.lfos[0]), followsOtherLfo (settings.lfos[1]) };
    if (follows[0] && follows[1])
    {
        // Frame by frame, in the order of an update: LFO 0 reads LFO 1's output as it stands,
        // then LFO 1 reads LFO 0's of the frame. Neither is tempo-locked, so neither takes the
        // host's phase in between.
        for (int n = 0; n < numFrames; ++n)
        {
            const auto lfo1AsRead = curvedOutputOf (1);
            auto* const lfo0Output = outputs[0].data() + n;
            stepLfoAcrossRun (0, firstFrame + n, 1, inverseSampleRate, &lfo1AsRead, lfo0Output, nullptr);
            stepLfoAcrossRun (1, firstFrame + n, 1, inverseSampleRate, lfo0Output, outputs[1].data() + n,
                              nullptr);
        }
        return;
    }

    const size_t leader = follows[0] ? 1 : 0;
    const size_t follower = 1 - leader;
    float leaderAsRead[capacity];
    auto* const read = follows[follower] ? leaderAsRead : nullptr;
    stepLfoAcrossRun (leader, firstFrame, numFrames, inverseSampleRate, nullptr, outputs[leader].data(),
                      read);
    stepLfoAcrossRun (follower, firstFrame, numFrames, inverseSampleRate, read, outputs[follower].data(),
                      nullptr);
}

void MainAudioProcessor::speedsAcrossRun (size_t i, int numFrames, const float* driverOutputs, float* hz)
{
    const auto& setting = settings.lfos[i];
    float wobblePhases[capacity];
    for (int n = 0; n < numFrames; ++n)
    {
        stepWobble (i);
        wobblePhases[n] = wobblePhase[i];
    }

    if (followsHostTempo (setting))
    {
        // Without a host tempo, the speed of the speed setting alone.
        const auto tempoHz = setting.tempoHz != 0.0f
                                 ? setting.tempoHz
                                 : controlmath::Exp (lfo::FreeSpeedExponent (setting.speed, 1.0f));
        std::fill (hz, hz + numFrames, tempoHz);
        return;
    }

    // Only a follower's drive is on, and only a follower has the other's outputs.
    float exponents[capacity];
    lfo::FreeSpeedExponents (setting.speed, setting.drivenBy, driverOutputs, wobblePhases, wobbleDepth[i],
                             exponents, numFrames);
    controlmath::ExpRun (exponents, hz, numFrames);
}

bool MainAudioProcessor::mayTakeHostPhase (size_t i, int firstFrame, int numFrames, float inverseSampleRate,
                                           const float* hz) const
{
    // The main phase at each frame's check while no frame takes the host's phase, stepped as the
    // run's loop steps the first lane of its vectors.
    const auto& s = *lfoStates[i];
    float phases[capacity];
    auto phase = s.phase, increment = s.increment;
    for (int n = 0; n < numFrames; ++n)
    {
        phases[n] = phase;
        phase += increment;
        lfo::KeepPhaseInRange (phase);
        increment = hz[n] >= 0.0f ? hz[n] * inverseSampleRate : 0.0f;
    }

    const auto wholeFours = numFrames & ~3;
    if (anyDrifted (phases, runPositions.HostPhases ((int) i, firstFrame), wholeFours,
                    settings.lfos[i].syncTolerance))
        return true;

    float hostPhase;
    for (int n = wholeFours; n < numFrames; ++n)
        if (driftedFromHost (i, firstFrame + n, phases[n], hostPhase))
            return true;
    return false;
}

void MainAudioProcessor::stepLfoAcrossRun (size_t i, int firstFrame, int numFrames, float inverseSampleRate,
                                           const float* driverOutputs, float* outputs, float* asRead)
{
    float hz[capacity] = {};
    speedsAcrossRun (i, numFrames, driverOutputs, hz);

    auto& s = *lfoStates[i];
    const auto& setting = settings.lfos[i];
    const auto sine = s.shape == lfo::Sine;
    const auto triangle = s.shape == lfo::Triangle;
    const auto slews = s.slewValue != s.slewTarget; // a periodic shape sets no new target

    // LFO 0 steps first in a frame, so when it follows LFO 1, it reads LFO 1's output as it stood
    // before LFO 1's step: that of the frame before, or, at the run's first frame or where
    // LFO 1 has just taken the host's phase, its output worked out afresh.
    const auto readBeforeStep = asRead != nullptr && i == 1;
    bool readAfresh[capacity] = {};

    // The phases and increments stay in registers through the run, and go back to the state
    // after it: the increments change on every frame while the speed is modulated, and a load
    // of a value just stored is slow unless it has the store's very width. Each lane takes the
    // scalar step's operations, so the phases are the frame-by-frame ones.
    auto phases = phaseVector (s.phase, s.phaseB, s.phaseC);
    auto increments = phaseVector (s.increment, s.incrementB, s.incrementC);
    auto syncPhase = s.syncPhase;

    // The phase the host sync pulls toward moves only when the LFO takes the host's phase.
    lfo::KeepPhaseInRange (syncPhase);

    // A sine's phases, its sine taken for the whole run below, or the other shapes' outputs.
    float values[capacity] = {};
    auto speedSet = false;
    auto lastHz = 0.0f;

    // A tempo-locked LFO in step with the host nearly never drifts far enough to take its
    // phase, which one look at the whole run tells; only if some frame might, each frame looks.
    const auto mayTakeHost =
        followsHostTempo (setting) && mayTakeHostPhase (i, firstFrame, numFrames, inverseSampleRate, hz);
    // Most runs only step a sine's or a triangle's phases: that alone, with the increments set
    // after the first frame's step as below and again wherever the speed changes; the rest of
    // the state the speed sets is set once, after the run.
    const auto plain = ! mayTakeHost && ! slews && (sine || triangle);
    if (plain && numFrames > 0)
    {
        if (readBeforeStep)
        {
            asRead[0] = lfo::ApplyCurve (periodicOutputAt (s, phases), s.curvePower);
            readAfresh[0] = true;
        }

        phases = keepPhasesInRange (_mm_add_ps (phases, increments));
        values[0] = _mm_cvtss_f32 (phases);
        increments = incrementsAt (hz[0], inverseSampleRate, increments);
        for (int n = 1; n < numFrames; ++n)
        {
            phases = keepPhasesInRange (_mm_add_ps (phases, increments));
            values[n] = _mm_cvtss_f32 (phases);
            if (hz[n] != hz[n - 1])
                increments = incrementsAt (hz[n], inverseSampleRate, increments);
        }
        lastHz = hz[numFrames - 1];
        speedSet = true;
    }

    // Every frame as the frame-by-frame update steps it.
    for (int n = 0; n < numFrames && ! plain; ++n)
    {
        float hostPhase;
        const auto tookHostPhase =
            mayTakeHost && driftedFromHost (i, firstFrame + n, _mm_cvtss_f32 (phases), hostPhase);
        if (tookHostPhase)
        {
            s.walk = 0.0f;
            syncPhase = hostPhase;
            phases = phaseVector (hostPhase, hostPhase, hostPhase);
            lfo::KeepPhaseInRange (syncPhase);
        }

        if (readBeforeStep && (n == 0 || tookHostPhase))
        {
            asRead[n] = lfo::ApplyCurve (periodicOutputAt (s, phases), s.curvePower);
            readAfresh[n] = true;
        }

        if (slews)
            lfo::StepSlew (s);

        phases = keepPhasesInRange (_mm_add_ps (phases, increments));
        values[n] = sine || triangle ? _mm_cvtss_f32 (phases) : periodicOutputAt (s, phases);

        // A speed that stands needs its increments set once. The rest of the state the speed
        // sets is the same at every speed but the random walk's step, which no periodic shape
        // takes: it is set at the first change and after the run.
        if (! speedSet || hz[n] != lastHz)
        {
            if (! speedSet)
                setPeriodicSpeed (s, setting.shape, hz[n], inverseSampleRate);
            increments = incrementsAt (hz[n], inverseSampleRate, increments);
            lastHz = hz[n];
            speedSet = true;
        }
    }

    if (speedSet)
        setPeriodicSpeed (s, setting.shape, lastHz, inverseSampleRate);
    s.increment = _mm_cvtss_f32 (increments);
    s.incrementB = lane (increments, 1);
    s.incrementC = lane (increments, 2);
    s.phase = _mm_cvtss_f32 (phases);
    s.phaseB = lane (phases, 1);
    s.phaseC = lane (phases, 2);
    s.syncPhase = syncPhase;

    if (sine)
        controlmath::SinOfTurnsRun (values, values, numFrames);
    if (triangle)
        trianglesOfRun (values, numFrames);
    for (int n = 0; n < numFrames; ++n)
        outputs[n] = sine || triangle ? s.amplitude * values[n] : values[n];

    if (! lfo::CurveIsStraight (s.curvePower))
        for (int n = 0; n < numFrames; ++n)
            outputs[n] = lfo::BendByCurve (outputs[n], s.curvePower);

    if (asRead != nullptr)
        for (int n = 0; n < numFrames; ++n)
            if (! readAfresh[n])
                asRead[n] = outputs[readBeforeStep ? n - 1 : n];
}
