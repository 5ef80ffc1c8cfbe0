#include "editor/CurveRepaintRegion.h"

#include <cmath>

void CurveRepaintRegion::BeginFrame (juce::Rectangle<float> plot, juce::Rectangle<float> reach)
{
    reachable = reach;
    if (plot != bounds)
    {
        bounds = plot;
        last.fill (plot);
    }

    current = {};
}

int CurveRepaintRegion::stripAt (float x) const
{
    if (! (bounds.getWidth() > 0.0f))
        return 0;
    const auto position = std::floor ((x - bounds.getX()) / bounds.getWidth() * (float) numStrips);
    return (int) juce::jlimit (0.0f, (float) (numStrips - 1), position);
}

void CurveRepaintRegion::addSegment (juce::Point<float> from, juce::Point<float> to, float margin)
{
    // A segment lies within its end points' bounding box; its stroke, and the antialiased
    // pixels around it, within a margin of that.
    const auto finite =
        std::isfinite (from.x) && std::isfinite (from.y) && std::isfinite (to.x) && std::isfinite (to.y);
    // Whatever a point that is not a number draws, it stays within the plot's clip; points far
    // outside are brought to the edge of what drawing can reach, where floats still have room
    // for the margin.
    const auto toReach = [this] (juce::Point<float> p)
    {
        return juce::Point<float> (juce::jlimit (reachable.getX(), reachable.getRight(), p.x),
                                   juce::jlimit (reachable.getY(), reachable.getBottom(), p.y));
    };
    const auto box =
        finite ? juce::Rectangle<float> (toReach (from), toReach (to)).expanded (margin) : bounds;
    const auto stripWidth = bounds.getWidth() / (float) numStrips;

    for (auto strip = stripAt (box.getX()); strip <= stripAt (box.getRight()); ++strip)
    {
        const auto stripLeft = bounds.getX() + stripWidth * (float) strip;
        const auto left = strip == 0 ? box.getX() : std::max (box.getX(), stripLeft);
        const auto right =
            strip == numStrips - 1 ? box.getRight() : std::min (box.getRight(), stripLeft + stripWidth);
        auto& span = current[(size_t) strip];
        span = span.getUnion (box.withLeft (left).withRight (std::max (left, right)));
    }
}

void CurveRepaintRegion::AddPath (const juce::Path& path, float lineWidth)
{
    const auto margin = 0.5f * lineWidth + 1.0f;
    juce::Path::Iterator element (path);
    juce::Point<float> previous;

    while (element.next())
    {
        const juce::Point<float> point (element.x1, element.y1);
        if (element.elementType == juce::Path::Iterator::lineTo)
            addSegment (previous, point, margin);
        else if (element.elementType == juce::Path::Iterator::startNewSubPath)
            addSegment (point, point, margin);
        else
            jassertfalse; // only polylines are tracked
        previous = point;
    }
}

void CurveRepaintRegion::AddArea (juce::Rectangle<float> area)
{
    if (area.isEmpty())
        return;
    addSegment (area.getTopLeft(), area.getBottomRight(), 1.0f);
}

juce::RectangleList<int> CurveRepaintRegion::EndFrame()
{
    juce::RectangleList<int> region;

    for (size_t strip = 0; strip < (size_t) numStrips; ++strip)
    {
        const auto span = current[strip].getUnion (last[strip]);
        if (! span.isEmpty())
            region.add (span.getIntersection (reachable).getSmallestIntegerContainer());
    }

    last = current;
    return region;
}
