#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// What a frame of moving curves needs repainted in a plot. The plot is cut into vertical
// strips, and each strip is repainted over the height where anything lay in the last frame or
// lies in this one: a flat stretch of curve costs a thin band of pixels instead of the plot's
// whole height, which is most of what a 30 Hz display spends.
class CurveRepaintRegion
{
public:
    static constexpr int numStrips = 4;

    // Starts this frame's extents over a plot of the given bounds, whose drawing stays within
    // `reach`; a plot of other bounds than the last frame's forgets what the last frame drew
    // and repaints all of it.
    void BeginFrame (juce::Rectangle<float> plot, juce::Rectangle<float> reach);
    // A polyline as stroked with the given width, and an area drawn as it stands.
    void AddPath (const juce::Path& path, float lineWidth);
    void AddArea (juce::Rectangle<float> area);
    // The strips' spans of this frame and the last, in whole pixels; this frame becomes the last.
    juce::RectangleList<int> EndFrame();

private:
    // The extent of what each strip holds (empty for nothing); the outer strips also take what
    // lies beyond the plot's sides.
    using Spans = std::array<juce::Rectangle<float>, numStrips>;

    void addSegment (juce::Point<float> from, juce::Point<float> to, float margin);
    int stripAt (float x) const;

    juce::Rectangle<float> bounds, reachable;
    Spans current, last;
};
