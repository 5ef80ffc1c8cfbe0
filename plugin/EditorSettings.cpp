/*
 * Writes the editor's zoom and Response-panel flag into the state's extra attributes and reads
 * them back, so that a missing, foreign or hand-edited value falls back to 100 % and a closed
 * panel.
 */
#include "plugin/EditorSettings.h"

#include <algorithm>

int EditorSettings::ValidZoomPercent (int percent)
{
    return std::find (zoomSteps.begin(), zoomSteps.end(), percent) != zoomSteps.end() ? percent
                                                                                      : defaultZoomPercent;
}

void EditorSettings::WriteTo (std::map<juce::String, juce::String>& attributes) const
{
    const auto zoom = GetZoomPercent();

    // At the default zoom the attribute is erased rather than written, so an unchanged state looks
    // like one saved before zoom existed.
    if (zoom != defaultZoomPercent)
        attributes[zoomAttribute] = juce::String (zoom);
    else
        attributes.erase (zoomAttribute);

    if (IsResponseOpen())
        attributes[panelAttribute] = responsePanel;
    else
        attributes.erase (panelAttribute);
}

void EditorSettings::ReadFrom (const std::map<juce::String, juce::String>& attributes)
{
    const auto zoom = attributes.find (zoomAttribute);
    // Only plain digits count: "150abc" or "1e2" from a hand-edited file mean nothing here.
    const bool digits =
        zoom != attributes.end() && zoom->second.length() <= 3 && zoom->second.containsOnly ("0123456789");
    // At most three digits: "175" gives 175, while "130" passes here but becomes 100 in
    // SetZoomPercent because it is not one of the steps.
    SetZoomPercent (digits ? zoom->second.getIntValue() : defaultZoomPercent);

    const auto panel = attributes.find (panelAttribute);
    SetResponseOpen (panel != attributes.end() && panel->second == responsePanel);
}
