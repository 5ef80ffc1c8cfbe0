#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <vector>

// The measurements of a rotary knob, kept apart from the drawing so that what a knob shows
// for a given value can be checked without rendering it.
namespace knob
{
// Ordered zone ends (proportion of the rotary travel) to the colour of the stretch up to them.
using ZoneMap = std::map<float, juce::Colour>;

struct Geometry
{
    double radius = 0.0; // outer radius of the tick ring
    double unit = 0.0;   // 4 % of the radius: the step in which ticks, cap and pointer are sized
    double centreX = 0.0;
    double centreY = 0.0;
};

// The knob sits 6 px below the centre of its area, leaving room for the ticks' engraved
// shadows above the text box.
Geometry Measure (int x, int y, int width, int height);

// The travel between ticks as a proportion of the whole; one tick per step of a stepped
// knob, but tenths when the steps would crowd (< 0.019) or fall to just the two ends (> 0.79).
float TickStep (double interval, double minimum, double maximum);

// Tick positions from 0 up to 1 (with slack for float accumulation).
std::vector<float> TickProportions (float step);

struct Arc
{
    float fromAngle = 0.0f;
    float toAngle = 0.0f;
    juce::Colour colour;
};

// The value arc split at the zone ends: each stretch from the start of the travel up to
// valueAngle takes the colour of the zone it lies in; travel past the last zone stays bare.
std::vector<Arc> ZoneArcs (const ZoneMap& zones, float startAngle, float range, float valueAngle);
} // namespace knob
