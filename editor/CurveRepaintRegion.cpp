#include "editor/CurveRepaintRegion.h"

void CurveRepaintRegion::Span::Include (juce::Rectangle<float> more)
{
    area = empty ? more : area.getUnion (more);
    empty = false;
}

void CurveRepaintRegion::BeginFrame (juce::Rectangle<float> plot)
{
    if (plot != bounds)
    {
        bounds = plot;
        for (auto& span : last)
            span = { plot, false };
    }

    current = {};
}

int CurveRepaintRegion::stripAt (float x) const
{
    const auto position = (x - bounds.getX()) / bounds.getWidth() * (float) numStrips;
    return juce::jlimit (0, numStrips - 1, (int) std::floor (position));
}

void CurveRepaintRegion::addSegment (juce::Point<float> from, juce::Point<float> to, float margin)
{
    // A segment lies within its end points' bounding box; its stroke, and the antialiased
    // pixels around it, within a margin of that.
    const auto box = juce::Rectangle<float> (from, to).expanded (margin);
    const auto stripWidth = bounds.getWidth() / (float) numStrips;

    for (auto strip = stripAt (box.getX()); strip <= stripAt (box.getRight()); ++strip)
    {
        const auto stripLeft = bounds.getX() + stripWidth * (float) strip;
        const auto left = strip == 0 ? box.getX() : std::max (box.getX(), stripLeft);
        const auto right =
            strip == numStrips - 1 ? box.getRight() : std::min (box.getRight(), stripLeft + stripWidth);
        current[(size_t) strip].Include (box.withLeft (left).withRight (std::max (left, right)));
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
    addSegment (area.getTopLeft(), area.getBottomRight(), 1.0f);
}

juce::RectangleList<int> CurveRepaintRegion::EndFrame()
{
    juce::RectangleList<int> region;

    for (size_t strip = 0; strip < (size_t) numStrips; ++strip)
    {
        auto span = current[strip];
        if (! last[strip].empty)
            span.Include (last[strip].area);
        if (! span.empty)
            region.add (span.area.getSmallestIntegerContainer());
    }

    last = current;
    return region;
}
