/*
 * Each test here drives CurveRepaintRegion the way a plot's repaint does, calling BeginFrame with
 * the plot and its reach, adding paths or areas, then taking the rectangle list EndFrame returns.
 * A region remembers the last frame, so what a frame marks depends on the frame before it. That is
 * why each test runs a throwaway first frame before the frame it checks. The checks compare the
 * marked bounds against the reach rounded out to whole pixels.
 */
#include "editor/CurveRepaintRegion.h"

#include <gtest/gtest.h>

#include <limits>

// The region a frame of moving curves marks for repainting: thin where the curves are flat,
// both frames' positions covered, and never past what the plot's drawing can reach, whatever
// numbers a curve brings.

namespace
{
const juce::Rectangle<float> plot (28.0f, 10.0f, 200.0f, 400.0f);
// The plot grown by 8 px on every side, giving (20, 2, 216, 416): everything marked must stay
// inside this.
const auto reach = plot.expanded (8.0f);

juce::Path flatLine (float y)
{
    juce::Path line;
    line.startNewSubPath (plot.getX(), y);
    line.lineTo (plot.getRight(), y);
    return line;
}

juce::RectangleList<int> frameWith (CurveRepaintRegion& region, const juce::Path& path)
{
    region.BeginFrame (plot, reach);
    region.AddPath (path, 2.0f);
    return region.EndFrame();
}
} // namespace

TEST (CurveRepaintRegion, AStillCurveMarksAThinBandAndAMovedOneBothPlaces)
{
    CurveRepaintRegion region;
    frameWith (region, flatLine (100.0f)); // the first frame repaints the whole plot
    // The same flat line drawn again, so nothing has moved between these two frames.
    const auto still = frameWith (region, flatLine (100.0f));
    // The line jumps from y = 100 to y = 300, so this frame must cover where it was and where it
    // is now.
    const auto moved = frameWith (region, flatLine (300.0f));

    // A curve that stays where it was marks a band at most 8 px high, not the whole 400 px plot.
    EXPECT_LE (still.getBounds().getHeight(), 8) << still.getBounds().toString();
    // Samples every 7 px along both the old and the new line.
    for (const auto y : { 100.0f, 300.0f })
        for (auto x = plot.getX(); x < plot.getRight(); x += 7.0f)
            EXPECT_TRUE (moved.containsPoint (juce::Point<float> (x, y).roundToInt())) << x << ", " << y;
    EXPECT_TRUE (reach.getSmallestIntegerContainer().contains (moved.getBounds()));
}

TEST (CurveRepaintRegion, AreasThatAreNotNumbersOrHugeStayWithinTheReach)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    // One bad value each: a NaN x, an infinite width, an area 1e30 across, and a y far below the
    // plot.
    const juce::Rectangle<float> areas[] = { { nan, 50.0f, 10.0f, 10.0f },
                                             { 50.0f, 60.0f, inf, 10.0f },
                                             { -1.0e30f, -1.0e30f, 2.0e30f, 2.0e30f },
                                             { 100.0f, 1.0e30f, 5.0f, 5.0f } };

    for (const auto& area : areas)
    {
        CurveRepaintRegion region;
        region.BeginFrame (plot, reach);
        // An empty frame, so the next frame is not the first one, which would mark the whole plot
        // anyway.
        region.EndFrame();
        region.BeginFrame (plot, reach);
        region.AddArea (area);
        const auto marked = region.EndFrame();

        // A bad area still marks something rather than being dropped.
        EXPECT_FALSE (marked.isEmpty()) << area.toString();
        EXPECT_TRUE (reach.getSmallestIntegerContainer().contains (marked.getBounds()))
            << area.toString() << ": " << marked.getBounds().toString();
    }
}
