#include "editor/ResponseView.h"

#include "editor/EditorPalette.h"
#include "plugin/PluginProcessor.h"

#include <cmath>

namespace
{
using Part = ChainResponse::Part;

constexpr float handleRadius = 6.0f;
constexpr float handleOutline = 0.6f;
constexpr float spectrumLineWidth = 1.0f, partLineWidth = 1.0f, sumLineWidth = 2.0f;
constexpr float grabRadius = 11.0f;
constexpr float cornerSize = 6.0f;
// Room for the gain labels on the left and the frequency labels below.
constexpr float leftGutter = 28.0f, rightGutter = 8.0f, topGutter = 10.0f, bottomGutter = 18.0f;
constexpr float labelFontHeight = 11.0f;
constexpr float bandAlpha = 0.16f;

const juce::Colour gridLineColour{ 0xff4a4a4a };
const juce::Colour fineGridLine{ 0xff383838 };
const juce::Colour gridLabel{ 0xff909090 };
const juce::Colour spectrumLine{ 0xa05080c0 };
const juce::Colour sumCurve{ 0xfff0f0f0 };
const juce::Colour noteText{ 0xffc0a060 };

juce::Colour partColour (Part part)
{
    switch (part)
    {
    case ChainResponse::highpass:
        return palette::frequencyZone;
    case ChainResponse::lowpass:
        return juce::Colour (0xffe09030);
    default:
        return palette::resonanceLow;
    }
}

juce::Colour sideColour (ResponseView::Side side)
{
    return partColour (side == ResponseView::highpassSide ? ChainResponse::highpass : ChainResponse::lowpass);
}

float normalisedForHz (double hz)
{
    return (float) (std::log (hz / ChainResponse::lowestHz) /
                    std::log (ChainResponse::highestHz / ChainResponse::lowestHz));
}

// Grid lines on whole pixels, one wide, so they fill without edge blending.
juce::Rectangle<int> gridLine (float x, juce::Rectangle<float> plot)
{
    return juce::Rectangle<float> (x, plot.getY(), 1.0f, plot.getHeight()).toNearestInt();
}

// Bevelled joints keep a stroke within half its width of the polyline, where a refresh looks
// for what to repaint; a mitre at a sharp resonance peak would reach further.
juce::PathStrokeType curveStroke (float width)
{
    return { width, juce::PathStrokeType::beveled };
}

juce::String frequencyLabel (int hz)
{
    return hz >= 1000 ? juce::String (hz / 1000) + "k" : juce::String (hz);
}
} // namespace

ResponseView::ResponseView (MainAudioProcessor& processorToShow)
    : processor (processorToShow)
{
    // Every pixel is painted, the corners in the window's colour, so a refresh repaints this
    // view alone and not the editor behind it.
    setOpaque (true);
    response.Compute (design);
}

ResponseView::~ResponseView()
{
    endGestures();
    processor.chainDisplay.SetWanted (false);
    processor.spectrumTap.SetWanted (false);
}

void ResponseView::visibilityChanged()
{
    // The audio thread publishes designs and copies samples only while someone looks.
    const auto shown = isVisible();
    processor.chainDisplay.SetWanted (shown);
    processor.spectrumTap.SetWanted (shown);

    if (! shown)
    {
        endGestures();
        spectrum.Reset();
    }
}

void ResponseView::Refresh (const ControlRanges& currentRanges)
{
    if (processor.chainDisplay.Fetch (design))
        response.Compute (design);

    spectrum.Update (processor.spectrumTap, processor.GetValidatedSampleRate());
    // The shaded bands and the ladder's note lie under everything in the plot.
    const bool wholePlot = currentRanges != ranges || showsLadderNote() != ladderNoteShown;
    ranges = currentRanges;

    // A view left open on a settled filter and silence has nothing to repaint.
    const auto previousSum = sumPath, previousSpectrum = spectrumPath;
    const auto previousParts = partPaths;
    rebuildCurves();
    const bool handlesStill = handleArea (highpassSide) == paintedHandles[highpassSide] &&
                              handleArea (lowpassSide) == paintedHandles[lowpassSide];
    if (! wholePlot && handlesStill && sumPath == previousSum && spectrumPath == previousSpectrum &&
        partPaths == previousParts)
    {
        lastRefreshRegion.clear();
        return;
    }

    // What moved is repainted where it was and where it is now: the labels and the frame
    // never move with the filter, and most of the plot stays as it was.
    repaintRegion.BeginFrame (GetPlotArea(), GetRefreshArea().toFloat());
    repaintRegion.AddPath (spectrumPath, spectrumLineWidth);
    for (const auto& path : partPaths)
        repaintRegion.AddPath (path, partLineWidth);
    repaintRegion.AddPath (sumPath, sumLineWidth);
    for (size_t side = 0; side < (size_t) numSides; ++side)
    {
        repaintRegion.AddArea (handleArea ((Side) side));
        repaintRegion.AddArea (paintedHandles[side]);
    }
    lastRefreshRegion = repaintRegion.EndFrame();

    if (wholePlot)
        lastRefreshRegion = juce::RectangleList<int> (GetRefreshArea());
    for (const auto& area : lastRefreshRegion)
        repaint (area);
}

juce::Rectangle<int> ResponseView::GetRefreshArea() const
{
    // The handles' outlines reach a little past the plot's edges.
    return GetPlotArea()
        .expanded (handleRadius + 2.0f)
        .getSmallestIntegerContainer()
        .getIntersection (getLocalBounds());
}

void ResponseView::resized()
{
    rebuildCurves();
}

void ResponseView::rebuildCurves()
{
    for (size_t part = 0; part < partPaths.size(); ++part)
    {
        // Faint and behind the sum, each part needs only every other point.
        partPaths[part] = response.IsPartActive ((Part) part)
                              ? curvePath (response.GetPartDb ((Part) part), 2)
                              : juce::Path();
    }
    sumPath = curvePath (response.GetSumDb(), 1);
    spectrumPath = levelPath();
}

juce::Rectangle<float> ResponseView::GetPlotArea() const
{
    return getLocalBounds()
        .toFloat()
        .withTrimmedLeft (leftGutter)
        .withTrimmedRight (rightGutter)
        .withTrimmedTop (topGutter)
        .withTrimmedBottom (bottomGutter);
}

float ResponseView::XForFrequency (double hz) const
{
    const auto plot = GetPlotArea();
    return plot.getX() + plot.getWidth() * normalisedForHz (hz);
}

float ResponseView::YForGain (float db) const
{
    const auto plot = GetPlotArea();
    return plot.getY() + plot.getHeight() * (topDb - db) / (topDb - bottomDb);
}

ResponseView::Handle ResponseView::handleFor (Side side) const
{
    if (side == highpassSide)
        return { processor.hpFreq, processor.hpReso, processor.lpFreq };
    return { processor.lpFreq, processor.lpReso, processor.hpFreq };
}

juce::Point<float> ResponseView::GetHandlePosition (Side side) const
{
    const auto plot = GetPlotArea();
    const auto handle = handleFor (side);
    return { plot.getX() + plot.getWidth() * handle.frequency->GetNormalizedValue(),
             plot.getBottom() - plot.getHeight() * handle.resonance->GetNormalizedValue() };
}

int ResponseView::handleAt (juce::Point<float> position) const
{
    int nearest = -1;
    auto best = grabRadius;

    for (int side = 0; side < numSides; ++side)
    {
        const auto distance = GetHandlePosition ((Side) side).getDistanceFrom (position);
        if (distance <= best)
        {
            best = distance;
            nearest = side;
        }
    }

    return nearest;
}

void ResponseView::beginGestures (Side side)
{
    const auto handle = handleFor (side);
    draggedSide = side;

    frequencyGesture.Begin (*handle.frequency);
    resonanceGesture.Begin (*handle.resonance);
    if (! processor.linkFrequencies->get())
        return;

    partnerGesture.Begin (*handle.partner);

    // Link keeps the distance the frequencies have when it first acts, as with the knobs; a
    // drag takes it as the handle is grabbed, before anything moved.
    linkdistance::CaptureIfUnset (processor.linkOffset, processor.lpFreq->GetNormalizedValue() -
                                                            processor.hpFreq->GetNormalizedValue());
}

void ResponseView::endGestures()
{
    frequencyGesture.End();
    resonanceGesture.End();
    partnerGesture.End();
    draggedSide = -1;
}

void ResponseView::moveHandle (Side side, juce::Point<float> position)
{
    const auto plot = GetPlotArea();
    const auto frequency = juce::jlimit (0.0f, 1.0f, (position.x - plot.getX()) / plot.getWidth());
    const auto resonance = juce::jlimit (0.0f, 1.0f, (plot.getBottom() - position.y) / plot.getHeight());

    frequencyGesture.Write (frequency);
    resonanceGesture.Write (resonance);

    if (partnerGesture.IsOpen())
    {
        partnerGesture.Write (linkdistance::PartnerValue (
            processor.linkOffset.load (std::memory_order_relaxed), side == highpassSide, frequency));
    }

    processor.RequestRecalculation();
    repaint (GetRefreshArea());
}

void ResponseView::mouseDown (const juce::MouseEvent& e)
{
    const auto side = handleAt (e.position);
    if (side < 0 || e.mods.isPopupMenu())
        return;

    endGestures();
    beginGestures ((Side) side);
}

void ResponseView::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedSide >= 0)
        moveHandle ((Side) draggedSide, e.position);
}

void ResponseView::mouseUp (const juce::MouseEvent&)
{
    endGestures();
}

void ResponseView::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto side = handleAt (e.position);
    if (side < 0)
        return;

    const auto handle = handleFor ((Side) side);
    for (auto* parameter : { handle.frequency, handle.resonance })
        WriteInGesture (*parameter, parameter->GetDefaultVal());

    processor.RequestRecalculation();
    repaint (GetRefreshArea());
}

void ResponseView::paint (juce::Graphics& g)
{
    const auto plot = GetPlotArea();
    paintBackground (g);
    paintModulation (g, plot);
    paintGrid (g, plot);

    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (plot.toNearestIntEdges());
        paintCurves (g);
    }

    paintHandles (g);
    paintLadderNote (g, plot);
}

void ResponseView::paintBackground (juce::Graphics& g) const
{
    // One whole-pixel rectangle, then the window's colour back into the corners: the view
    // repaints 30 times a second, and a rounded path over its whole area costs several times
    // as much to fill.
    const auto bounds = getLocalBounds();
    g.setColour (palette::panelBackground);
    g.fillRect (bounds);

    const auto box = juce::Rectangle<float> (cornerSize, cornerSize);
    const juce::Point<float> corners[] = {
        bounds.getTopLeft().toFloat(), bounds.getTopRight().toFloat() - juce::Point<float> (cornerSize, 0.0f),
        bounds.getBottomLeft().toFloat() - juce::Point<float> (0.0f, cornerSize),
        bounds.getBottomRight().toFloat() - juce::Point<float> (cornerSize, cornerSize)
    };
    const auto centre = bounds.toFloat().reduced (cornerSize);
    const juce::Point<float> arcCentres[] = { centre.getTopLeft(), centre.getTopRight(),
                                              centre.getBottomLeft(), centre.getBottomRight() };

    g.setColour (palette::windowBackground);
    for (size_t i = 0; i < 4; ++i)
    {
        juce::Path outside;
        outside.addRectangle (box.withPosition (corners[i]));
        juce::Path disc;
        disc.addEllipse (
            juce::Rectangle<float> (2.0f * cornerSize, 2.0f * cornerSize).withCentre (arcCentres[i]));
        outside.setUsingNonZeroWinding (false);
        outside.addPath (disc);
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (box.withPosition (corners[i]).toNearestIntEdges());
        g.fillPath (outside);
    }
}

void ResponseView::paintGrid (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    g.setFont (labelFontHeight);
    // A refresh repaints the plot alone; laying out the labels would be wasted there.
    const auto clip = g.getClipBounds().toFloat();
    const bool frequencyLabels = clip.getBottom() > plot.getBottom() + 2.0f;
    const bool gainLabels = clip.getX() < leftGutter - 3.0f;

    for (int decade = 10; decade <= 10000; decade *= 10)
    {
        for (int multiple = 2; multiple <= 9; ++multiple)
        {
            const auto hz = decade * multiple;
            if (hz < ChainResponse::lowestHz || hz > ChainResponse::highestHz)
                continue;
            g.setColour (fineGridLine);
            g.fillRect (gridLine (XForFrequency (hz), plot));
        }
    }

    for (int hz : { 20, 100, 1000, 10000, 20000 })
    {
        const auto x = XForFrequency (hz);
        g.setColour (gridLineColour);
        g.fillRect (gridLine (x, plot));
        if (! frequencyLabels)
            continue;
        g.setColour (gridLabel);
        g.drawText (frequencyLabel (hz),
                    juce::Rectangle<float> (x - 16.0f, plot.getBottom() + 2.0f, 32.0f, 14.0f),
                    juce::Justification::centred, false);
    }

    for (auto db = topDb; db >= bottomDb; db -= gridStepDb)
    {
        const auto y = YForGain (db);
        g.setColour (db == 0.0f ? gridLabel.withAlpha (0.6f) : gridLineColour);
        g.fillRect (plot.withY (y).withHeight (1.0f).toNearestInt());
        if (! gainLabels)
            continue;
        g.setColour (gridLabel);
        g.drawText ((db > 0.0f ? "+" : "") + juce::String ((int) db),
                    juce::Rectangle<float> (0.0f, y - 7.0f, leftGutter - 3.0f, 14.0f),
                    juce::Justification::centredRight, false);
    }
}

juce::Path ResponseView::levelPath() const
{
    const auto plot = GetPlotArea();
    const auto& hz = response.GetFrequencies();
    const auto span = SpectrumAnalyser::ceilingDb - SpectrumAnalyser::floorDb;
    juce::Path level;

    // Every fourth of the curve's frequencies, some twenty a decade, is as fine as the
    // smoothed spectrum needs.
    for (size_t i = 0; i < hz.size(); i += 4)
    {
        const auto db = spectrum.GetLevelDb (hz[i]);
        const juce::Point<float> point (XForFrequency (hz[i]),
                                        plot.getBottom() -
                                            plot.getHeight() * (db - SpectrumAnalyser::floorDb) / span);
        if (i == 0)
            level.startNewSubPath (point);
        else
            level.lineTo (point);
    }

    return level;
}

void ResponseView::paintModulation (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    // Each stretch of the plot between band edges is filled once in its blended colour:
    // translucent fills over this much area would cost more than the rest of the view.
    struct Band
    {
        float left, right;
        juce::Colour tint;
    };
    std::array<Band, numSides> bands{};
    size_t numBands = 0;
    // Edges of bands that are not routed sit at the plot's right end, where nothing follows.
    std::array<float, 2 * numSides> edges{};
    edges.fill (plot.getRight());
    size_t numEdges = 0;

    const std::pair<ModulatedControls::Control, Side> cutoffs[] = {
        { ModulatedControls::hpFreq, highpassSide }, { ModulatedControls::lpFreq, lowpassSide }
    };
    for (const auto& [control, side] : cutoffs)
    {
        const auto& range = ranges[(size_t) control];
        if (! range.routed)
            continue;
        const auto left = plot.getX() + plot.getWidth() * range.low;
        const auto right = std::max (plot.getX() + plot.getWidth() * range.high, left + 1.0f);
        bands[numBands++] = { left, right, sideColour (side).withAlpha (bandAlpha) };
        edges[numEdges++] = left;
        edges[numEdges++] = right;
    }

    std::sort (edges.begin(), edges.end());
    for (size_t i = 0; i + 1 < edges.size(); ++i)
    {
        const auto middle = 0.5f * (edges[i] + edges[i + 1]);
        auto colour = palette::panelBackground;
        for (size_t b = 0; b < numBands; ++b)
            if (bands[b].left <= middle && middle < bands[b].right)
                colour = colour.overlaidWith (bands[b].tint);
        if (colour == palette::panelBackground || edges[i + 1] <= edges[i])
            continue;
        g.setColour (colour);
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (edges[i], plot.getY(), edges[i + 1],
                                                                plot.getBottom()));
    }
}

juce::Path ResponseView::curvePath (const std::vector<float>& db, size_t stride) const
{
    const auto& hz = response.GetFrequencies();
    const auto count = (size_t) response.GetNumPointsBelowNyquist();
    // Far outside the plot the line would only add path points outside the clip; a value that
    // is not a number is drawn at the floor.
    const auto lowest = bottomDb - 24.0f, highest = topDb + 24.0f;
    juce::Path path;

    for (size_t i = 0; i < count; i += stride)
    {
        const auto level = std::isnan (db[i]) ? lowest : std::clamp (db[i], lowest, highest);
        const juce::Point<float> point (XForFrequency (hz[i]), YForGain (level));
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    return path;
}

void ResponseView::paintCurves (juce::Graphics& g) const
{
    // The spectrum as an outline only: filling the area under it would cost more than the
    // rest of the view.
    g.setColour (spectrumLine);
    g.strokePath (spectrumPath, curveStroke (spectrumLineWidth));

    for (size_t part = 0; part < partPaths.size(); ++part)
    {
        g.setColour (partColour ((Part) part).withAlpha (0.45f));
        g.strokePath (partPaths[part], curveStroke (partLineWidth));
    }

    g.setColour (sumCurve);
    g.strokePath (sumPath, curveStroke (sumLineWidth));
}

juce::Rectangle<float> ResponseView::handleArea (Side side) const
{
    // The circle and its outline.
    return juce::Rectangle<float> (2.0f * handleRadius, 2.0f * handleRadius)
        .withCentre (GetHandlePosition (side))
        .expanded (handleOutline);
}

void ResponseView::paintHandles (juce::Graphics& g)
{
    for (int side = 0; side < numSides; ++side)
    {
        // Where it is drawn, for the next refresh to clear even if it moved in between.
        const auto area = handleArea ((Side) side);
        paintedHandles[(size_t) side] = area;
        const auto circle = area.reduced (handleOutline);
        g.setColour (sideColour ((Side) side).withAlpha (draggedSide == side ? 1.0f : 0.85f));
        g.fillEllipse (circle);
        g.setColour (juce::Colours::black);
        g.drawEllipse (circle, 2.0f * handleOutline);
    }
}

bool ResponseView::showsLadderNote() const
{
    return design.character == chain::Character::grungeLadder;
}

void ResponseView::paintLadderNote (juce::Graphics& g, juce::Rectangle<float> plot)
{
    ladderNoteShown = showsLadderNote();
    if (! ladderNoteShown)
        return;

    g.setColour (noteText);
    g.setFont (labelFontHeight);
    g.drawFittedText ("Small-signal curve: drive pulls the cutoff down on loud, fast signals",
                      plot.reduced (4.0f, 4.0f).removeFromTop (28.0f).toNearestInt(),
                      juce::Justification::centredTop, 2, 1.0f);
}
