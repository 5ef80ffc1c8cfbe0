#pragma once

#include "plugin/StereoDouble.h"

#include <array>

// A cascade of one-pole stages whose coefficient collapses while the signal moves fast:
// the drive sets how readily a stage freezes, which gives the ladder its grit. Left and
// right share coefficients and run as one vector.
class GrungeLadderFilter
{
public:
    static constexpr int maxStages = 8;

    // Stage states are never cleared, so the ladder can be reconfigured while audio runs.
    void Configure (bool highpass, int stages, double frequencyHz, double sampleRate, double drive);

    StereoDouble Process (StereoDouble x);
    void Process (double& left, double& right)
    {
        const auto y = Process (StereoDouble (left, right));
        left = y.Left();
        right = y.Right();
    }

    double GetPole() const { return a; }
    int GetStageCount() const { return stageCount; }

private:
    bool highpass = false;
    int stageCount = 0;
    double a = 0.0;
    double g = 0.0;
    double drive = 1.0;
    std::array<StereoDouble, maxStages> stages{};
};
