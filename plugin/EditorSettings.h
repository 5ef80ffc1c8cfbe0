#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <map>

// What an instance remembers of its window between editor openings and in the saved state:
// the zoom and whether the Response view was open. Both travel as extra attributes of the
// state's settings element, which versions that do not know them keep as they are.
class EditorSettings
{
public:
    static constexpr int defaultZoomPercent = 100;
    static constexpr std::array<int, 5> zoomSteps{ 100, 125, 150, 175, 200 };
    static constexpr auto zoomAttribute = "ui_zoom";
    static constexpr auto panelAttribute = "ui_panel";
    static constexpr auto responsePanel = "response";

    // Any percentage that is not one of the steps falls back to 100.
    static int ValidZoomPercent (int percent);

    void SetZoomPercent (int percent) { zoomPercent.store (ValidZoomPercent (percent), relaxed); }
    int GetZoomPercent() const { return zoomPercent.load (relaxed); }
    void SetResponseOpen (bool open) { responseOpen.store (open, relaxed); }
    bool IsResponseOpen() const { return responseOpen.load (relaxed); }

    // Absent attributes mean 100 % and the panels chosen from the parameters, so a state at
    // those settings reads exactly as one from before they existed.
    void WriteTo (std::map<juce::String, juce::String>& attributes) const;
    void ReadFrom (const std::map<juce::String, juce::String>& attributes);

private:
    static constexpr auto relaxed = std::memory_order_relaxed;
    std::atomic<int> zoomPercent{ defaultZoomPercent };
    std::atomic<bool> responseOpen{ false };
};
