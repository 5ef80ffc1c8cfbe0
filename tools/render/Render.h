#pragma once

#include "RenderOptions.h"

namespace kestrin::render
{
// The bundle --plugin names, else the installed one, else the one built with this program.
juce::File PluginBundle (const RenderOptions& options);

// Loads the plug-in, applies the state and the settings, and renders the input to the output,
// which is replaced only when everything succeeded. Throws a RenderError on any failure.
void Render (const RenderOptions& options);

// Prints every parameter with its identifier and its value after the state and the settings.
void ListParameters (const RenderOptions& options);

// Prints the factory presets: name, category and what each is for.
void ListPresets();
} // namespace kestrin::render
