#pragma once

#include <xmmintrin.h>

#include <array>

// The glides of the four filter controls toward their modulated targets. Each update moves
// every control toward its target by its step, stopping at the target; the four move as one
// vector of floats, with the comparisons of the scalar form, so the result is the same to
// the bit.
class ControlGlides
{
public:
    enum Control
    {
        hpFrequency,
        lpFrequency,
        hpResonance,
        lpResonance
    };

    float Current (Control c) const { return current[(size_t) c]; }
    // All four, in the order of Control.
    __m128 Currents() const { return _mm_load_ps (current.data()); }
    float Target (Control c) const { return target[(size_t) c]; }
    float Distance (Control c) const
    {
        const auto d = target[(size_t) c] - current[(size_t) c];
        return d < 0.0f ? -d : d;
    }

    // Each step becomes the remaining distance over tau, so the controls approach their
    // targets exponentially with a time constant of tau; then the targets move to the new
    // ones, limited to 0..1, and the controls take their steps toward them.
    void Glide (__m128 newTargets, float inverseTau)
    {
        auto c = _mm_load_ps (current.data());
        auto t = _mm_load_ps (target.data());
        step (c, t, newTargets, _mm_set1_ps (inverseTau));
        _mm_store_ps (current.data(), c);
        _mm_store_ps (target.data(), t);
    }

    // Glides through a run of updates, one after the other, with the controls and targets in
    // registers: each update's glide waits on the one before, and a reload of what it stored
    // would add to every wait. The glides take the run's steps until it ends.
    class Run
    {
    public:
        Run (ControlGlides& glidesToRun, float inverseTau)
            : glides (glidesToRun)
            , c (_mm_load_ps (glides.current.data()))
            , t (_mm_load_ps (glides.target.data()))
            , k (_mm_set1_ps (inverseTau))
        {
        }
        ~Run()
        {
            _mm_store_ps (glides.current.data(), c);
            _mm_store_ps (glides.target.data(), t);
        }
        Run (const Run&) = delete;
        Run& operator= (const Run&) = delete;

        // One update's glide; returns the four controls after it.
        __m128 Glide (__m128 newTargets)
        {
            step (c, t, newTargets, k);
            return c;
        }

    private:
        ControlGlides& glides;
        __m128 c, t, k;
    };

private:
    static void step (__m128& c, __m128& t, __m128 newTargets, __m128 inverseTau)
    {
        const auto signBit = _mm_set1_ps (-0.0f);
        const auto s = _mm_mul_ps (_mm_andnot_ps (signBit, _mm_sub_ps (t, c)), inverseTau);

        // MINPS (a, b) is a < b ? a : b, so std::clamp (x, 0, 1) is MAXPS (0, MINPS (1, x)),
        // NaN included.
        t = _mm_max_ps (_mm_setzero_ps(), _mm_min_ps (_mm_set1_ps (1.0f), newTargets));

        // std::min (c + s, t) and std::max (c - s, t), taken where c is below or above t.
        const auto up = _mm_min_ps (t, _mm_add_ps (c, s));
        const auto down = _mm_max_ps (t, _mm_sub_ps (c, s));
        const auto below = _mm_cmplt_ps (c, t);
        const auto above = _mm_cmpgt_ps (c, t);
        const auto moved = _mm_or_ps (_mm_and_ps (below, up), _mm_and_ps (above, down));
        c = _mm_or_ps (moved, _mm_andnot_ps (_mm_or_ps (below, above), c));
    }

    alignas (16) std::array<float, 4> target{}, current{};
};
