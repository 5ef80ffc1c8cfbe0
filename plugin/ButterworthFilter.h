#pragma once

#include <array>
#include <cstddef>

// Butterworth highpass or lowpass of order 1, 2, 4 or 8: cascaded direct-form-II sections
// plus an optional first-order section. Left and right share coefficients.
class ButterworthFilter
{
public:
    static constexpr int maxSections = 8;

    // Keeps the states of the sections that stay in use, so settings can move while audio runs.
    void Configure (bool highpass, int order, double frequencyHz, double sampleRate);
    void Process (double& left, double& right);

    int GetSectionCount() const { return sectionCount; }
    // Delay states of one section of the left channel: {w1, w2}.
    std::array<double, 2> GetLeftSectionState (int section) const
    {
        return { leftSections.w1[(std::size_t) section], leftSections.w2[(std::size_t) section] };
    }
    bool IsFirstOrderOn() const { return firstOrderOn; }

private:
    struct SectionState
    {
        std::array<double, maxSections> w1{}, w2{};
    };

    struct FirstOrderState
    {
        double x1 = 0.0, y1 = 0.0;
    };

    double processChannel (double x, SectionState& sections, FirstOrderState& firstOrder);

    bool highpass = false;
    int sectionCount = 0;
    bool firstOrderOn = false;
    double k = 2.0;
    std::array<double, maxSections> A{}, d1{}, d2{};
    SectionState leftSections, rightSections;
    double c0 = 0.0, c1 = 0.0;
    FirstOrderState leftFirstOrder, rightFirstOrder;

    // The design is skipped when its inputs repeat, as they do on every update while only
    // the other filter moves.
    bool designed = false;
    bool designedHighpass = false;
    int designedOrder = -1;
    double designedFrequency = -1.0, designedSampleRate = -1.0;
};
