#pragma once

#include <array>

// A cascade of one-pole stages whose coefficient collapses while the signal moves fast:
// the drive sets how readily a stage freezes, which gives the ladder its grit.
class GrungeLadderFilter
{
public:
    static constexpr int maxStages = 8;

    // Stage states are never cleared, so the ladder can be reconfigured while audio runs.
    void Configure (bool highpass, int stages, double frequencyHz, double sampleRate, double drive);
    void Process (double& left, double& right);

    double GetPole() const { return a; }

private:
    double processChannel (double x, std::array<double, maxStages>& y) const;

    bool highpass = false;
    int stageCount = 0;
    double a = 0.0;
    double g = 0.0;
    double drive = 1.0;
    std::array<double, maxStages> leftStages{}, rightStages{};
};
