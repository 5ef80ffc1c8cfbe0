// The two LFOs across a whole run of updates, LFO by LFO rather than frame by frame. A free
// LFO's speed may follow the other LFO's output; while at most one does, the other runs
// through the whole run first and the follower reads its outputs. Each LFO's exponentials and
// sines are then taken for all the run's frames together, two at a time, and only its phases
// advance frame by frame. When each follows the other, they take the run a frame at a time.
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

void MainAudioProcessor::stepLfoAcrossRun (size_t i, int firstFrame, int numFrames, float inverseSampleRate,
                                           const float* driverOutputs, float* outputs, float* asRead)
{
    float hz[capacity] = {};
    speedsAcrossRun (i, numFrames, driverOutputs, hz);

    auto& s = *lfoStates[i];
    const auto& setting = settings.lfos[i];
    const auto sine = s.shape == lfo::Sine;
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
    for (int n = 0; n < numFrames; ++n)
    {
        float hostPhase;
        const auto tookHostPhase = followsHostTempo (setting) &&
                                   driftedFromHost (i, firstFrame + n, _mm_cvtss_f32 (phases), hostPhase);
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
        values[n] = sine ? _mm_cvtss_f32 (phases) : periodicOutputAt (s, phases);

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
    for (int n = 0; n < numFrames; ++n)
        outputs[n] = sine ? s.amplitude * values[n] : values[n];

    if (! lfo::CurveIsStraight (s.curvePower))
        for (int n = 0; n < numFrames; ++n)
            outputs[n] = lfo::BendByCurve (outputs[n], s.curvePower);

    if (asRead != nullptr)
        for (int n = 0; n < numFrames; ++n)
            if (! readAfresh[n])
                asRead[n] = outputs[readBeforeStep ? n - 1 : n];
}
