#pragma once

#include <lilv/lilv.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrin::bench
{
// A mono LV2 plug-in run through lilv with every port connected: audio in and out, control
// inputs at their defaults or the values given by symbol (within their bounds, in Hz where
// the bounds are fractions of the sample rate), control outputs to scratch, and CV inputs to
// a buffer the caller fills. JUCE's LV2 hosting leaves CV inputs unconnected, which
// crashes plug-ins that read them, and replaces a never-activated instance in a way some
// plug-ins' clean-up does not survive; this host has neither problem.
class Lv2DirectPlugin
{
public:
    // Loads the installed plug-in with this URI, or fails (Loaded() is false).
    Lv2DirectPlugin (LilvWorld& world, const std::string& uri, double sampleRate, int maxBlock,
                     const std::map<std::string, float>& controls);
    ~Lv2DirectPlugin();

    Lv2DirectPlugin (const Lv2DirectPlugin&) = delete;
    Lv2DirectPlugin& operator= (const Lv2DirectPlugin&) = delete;

    bool Loaded() const { return instance != nullptr; }

    // Every CV input reads this buffer (at least maxBlock samples long).
    float* CvInput() { return cv.data(); }

    // Filters `samples` samples of `audio` in place.
    void Process (float* audio, int samples);

private:
    LilvInstance* instance = nullptr;
    std::vector<float> controlValues;
    std::vector<float> cv;
    std::vector<float> input;
    std::vector<float> output;
};

// The system's LV2 world, loaded once.
struct Lv2World
{
    Lv2World();
    ~Lv2World();

    Lv2World (const Lv2World&) = delete;
    Lv2World& operator= (const Lv2World&) = delete;

    LilvWorld* world;
};
} // namespace kestrin::bench
