/*
 * Renders a rotary knob from the knob geometry's numbers. Each layer is a path built in knob-local
 * coordinates, turned to its angle and placed on the centre, then filled or stroked, often over a
 * drop shadow. drawRotarySlider works out the start angle, the travel and the value's angle once
 * and hands them to each painter in a fixed order.
 */
#include "editor/KestrinLookAndFeel.h"

#include "editor/ParameterSlider.h"

// The knob is painted back to front: engraved ticks, the zoned value arc, a faint copy of the
// ticks so they stay readable over the arc, the ring, the lit cap and the pointer.

namespace
{
const juce::Colour tickColour{ 0xff000000 };
const juce::Colour tickHighlight{ 0x40ffffff };
const juce::Colour tickOverlayColour{ 0x50000000 };
const juce::Colour ringColour{ 0xff000000 };
const juce::Colour ringShadowColour{ 0x50000000 };
const juce::Colour capTopEdge{ 0xffffffff };
const juce::Colour capBottomEdge{ 0xff000000 };
const juce::Colour capLight{ 0xffa0a0a0 };
const juce::Colour capDark{ 0xff707070 };
const juce::Colour pointerColour{ 0xfff0f0f0 };
const juce::Colour modulationMarker{ 0xfff8f8f8 };

// A rectangle given in knob-local coordinates (up is negative y), turned to an angle and
// moved onto the knob's centre.
juce::Path radialRectangle (const knob::Geometry& k, double left, double top, double width, double height,
                            double angle)
{
    juce::Path path;
    path.addRectangle ((float) left, (float) top, (float) width, (float) height);
    // Rotating before translating turns the rectangle about the knob's centre; angle 0 leaves it
    // pointing straight up, and positive angles turn it clockwise on screen, as the rotary angles
    // do.
    path.applyTransform (
        juce::AffineTransform::rotation ((float) angle).translated ((float) k.centreX, (float) k.centreY));
    return path;
}

juce::Path circle (const knob::Geometry& k, double radius)
{
    juce::Path path;
    path.addEllipse ((float) (k.centreX - radius), (float) (k.centreY - radius), (float) (2.0 * radius),
                     (float) (2.0 * radius));
    return path;
}

// Shadow radii and offsets are whole pixels; the truncation keeps small knobs crisp.
juce::DropShadow shadow (juce::Colour colour, double radius, double offsetY)
{
    // With unit 1.872, a tick highlight of radius 0.1 unit and offset 0.25 unit becomes radius 1
    // and offset 0.
    return juce::DropShadow (colour, std::max (1, (int) radius), { 0, (int) offsetY });
}

void paintTicks (juce::Graphics& g, const knob::Geometry& k, const std::vector<float>& ticks,
                 double startAngle, double range)
{
    const double u = k.unit;

    for (const float t : ticks)
    {
        // Each tick runs inward from radius minus one unit for a tenth of the radius (2.5 units);
        // with radius 46.8 that is from 44.9 to 40.2 px out from the centre.
        const auto tick = radialRectangle (k, -0.707 * u, -(k.radius - u), 0.707 * u, 0.1 * k.radius,
                                           range * (double) t + startAngle);
        shadow (tickHighlight, 0.1 * u, 0.25 * u).drawForPath (g, tick);
        g.setColour (tickColour);
        g.fillPath (tick);
    }
}

void paintZoneArcs (juce::Graphics& g, const knob::Geometry& k, const knob::ZoneMap& zones, double startAngle,
                    double range, double valueAngle)
{
    // The stroke is centred at radius minus 2.25 units and is 4.5 units wide, so the band reaches
    // from radius minus 4.5 units to the full radius and paints over the whole length of every
    // tick.
    const auto r = (float) (k.radius - 2.25 * k.unit);
    const auto thickness = 1.8f * (float) (0.1 * k.radius);
    const auto cx = (float) k.centreX;
    const auto cy = (float) k.centreY;

    for (const auto& arc : knob::ZoneArcs (zones, (float) startAngle, (float) range, (float) valueAngle))
    {
        juce::Path path;
        path.addArc (cx - r, cy - r, 2.0f * r, 2.0f * r, arc.fromAngle, arc.toAngle, true);
        g.setColour (arc.colour);
        g.strokePath (path, juce::PathStrokeType (thickness));
    }
}

void paintTickOverlay (juce::Graphics& g, const knob::Geometry& k, const std::vector<float>& ticks,
                       double startAngle, double range)
{
    const double u = k.unit;
    g.setColour (tickOverlayColour);

    for (const float t : ticks)
        g.fillPath (radialRectangle (k, -0.4 * u, -(k.radius - u), 0.4 * u, 0.1 * k.radius,
                                     range * (double) t + startAngle));
}

void paintRing (juce::Graphics& g, const knob::Geometry& k)
{
    const auto ring = circle (k, 1.02 * k.radius);
    g.setColour (ringColour);
    g.strokePath (ring, juce::PathStrokeType ((float) (0.5 * k.unit)));
    // Drawn after the stroke and shifted up one unit, the shadow darkens the ring's whole disc;
    // the cap painted later covers its middle.
    shadow (ringShadowColour, 0.5 * k.unit, -k.unit).drawForPath (g, ring);
}

void paintCap (juce::Graphics& g, const knob::Geometry& k)
{
    const auto cap = circle (k, 0.8 * k.radius);
    shadow (juce::Colours::black, k.unit, k.unit).drawForPath (g, cap);

    // One-pixel light and dark rims, then the lit face over them.
    g.setColour (capTopEdge);
    // The face drawn next covers the shifted copies except for the 1 px each reaches past it: at
    // the top for the light copy and at the bottom for the dark one.
    g.fillPath (cap, juce::AffineTransform::translation (0.0f, -1.0f));
    g.setColour (capBottomEdge);
    g.fillPath (cap, juce::AffineTransform::translation (0.0f, 1.0f));

    g.setGradientFill (juce::ColourGradient (capLight, (float) k.centreX,
                                             (float) (k.centreY - 0.6 * k.radius), capDark, (float) k.centreX,
                                             (float) (k.centreY + k.radius + 0.1), true));
    g.fillPath (cap);
}

void paintPointer (juce::Graphics& g, const knob::Geometry& k, double valueAngle)
{
    const double u = k.unit;
    const auto pointer =
        radialRectangle (k, -1.5 * u, 2.0 * u - 0.8 * k.radius, 3.0 * u, 0.4 * k.radius, valueAngle);
    shadow (juce::Colours::black, 0.5 * u, u).drawForPath (g, pointer);
    g.setColour (pointerColour);
    g.fillPath (pointer);
}
// A dot on the arc's track where modulation has taken the value, ringed in black so it reads
// over every zone colour.
void paintModulationMarker (juce::Graphics& g, const knob::Geometry& k, double angle)
{
    const auto track = k.radius - 2.25 * k.unit;
    // The dot sits on the arc's track at 0.91 of the radius and is 0.2 radius across, so it
    // reaches from 0.81 to 1.01, just outside the cap; getPointOnCircumference measures the angle
    // clockwise from straight up, as the pointer does.
    const auto size = (float) (0.2 * k.radius);
    const auto centre = juce::Point<float> ((float) k.centreX, (float) k.centreY)
                            .getPointOnCircumference ((float) track, (float) angle);
    const auto dot = juce::Rectangle<float> (size, size).withCentre (centre);
    g.setColour (modulationMarker);
    g.fillEllipse (dot);
    g.setColour (juce::Colours::black);
    g.drawEllipse (dot, (float) k.unit);
}
} // namespace

void KestrinLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPosProportional, float rotaryStartAngle,
                                           float rotaryEndAngle, juce::Slider& slider)
{
    const auto k = knob::Measure (x, y, width, height);
    const auto startAngle = (double) rotaryStartAngle;
    const double range = (double) rotaryEndAngle - startAngle;
    const double valueAngle = (double) sliderPosProportional * range + startAngle;
    const auto ticks = knob::TickProportions (
        knob::TickStep (slider.getInterval(), slider.getMinimum(), slider.getMaximum()));

    // A knob never registered gets an empty map here and so no arc.
    const auto& zones = colorZones[&slider];

    paintTicks (g, k, ticks, startAngle, range);
    paintZoneArcs (g, k, zones, startAngle, range, valueAngle);
    paintTickOverlay (g, k, ticks, startAngle, range);
    paintRing (g, k);

    if (const auto* parameterSlider = dynamic_cast<const ParameterSlider*> (&slider))
        if (const auto modulated = parameterSlider->GetModulatedValue())
            paintModulationMarker (
                g, k,
                startAngle +
                    range * juce::jlimit (0.0, 1.0, slider.valueToProportionOfLength ((double) *modulated)));

    paintCap (g, k);
    paintPointer (g, k, valueAngle);
}
