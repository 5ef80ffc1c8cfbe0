#pragma once

#include "base/PresetFile.h"

#include <vector>

namespace kestrin
{
// The presets compiled into the plug-in from presets/<Category>/<Name>.xml, by category and
// then name, the categories in alphabetical order. Built once, on first use.
const std::vector<PresetFile>& FactoryPresets();

// The factory preset of that name (as listed: no category, no extension), or null.
const PresetFile* FindFactoryPreset (const juce::String& name);
} // namespace kestrin
