/*
 * Fixed opaque colours shared by the editor's layout, refresh and painting code. Each one is used
 * by name, so changing it here changes every use.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours the editor's layout, refresh and painting share.
namespace palette
{
const juce::Colour windowBackground{ 0xff404040 };
const juce::Colour titleBar{ 0xff000000 };
const juce::Colour titleText{ 0xffa0a0a0 };
const juce::Colour versionText{ 0xff000000 };
const juce::Colour panelBackground{ 0xff303030 };
const juce::Colour lfoTrack{ 0xff202020 };
const juce::Colour lfoIndicator{ 0xff505050 };
// Also the colour of the Stepsweep step lights.
const juce::Colour lamp{ 0xff98d800 };
const juce::Colour lampGlow{ 0xffb3ff00 };
const juce::Colour frequencyZone{ 0xff30c0c0 };
const juce::Colour resonanceLow{ 0xff60b030 };
const juce::Colour resonanceHigh{ 0xffffd820 };
const juce::Colour resonanceExtreme{ 0xffff4000 };
} // namespace palette
