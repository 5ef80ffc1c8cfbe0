// tavrelo-host-presets: writes the factory presets in the hosts' own formats at build time, a
// .vstpreset file per preset and the LV2 bundle's preset descriptions, from presets/*/*.xml.
// The output depends on the preset files alone, so every build writes the same bytes.
#include "HostPresetFormats.h"
#include "PresetFile.h"

#include <iostream>

namespace
{
using namespace kestrin::presets;

// Everything from this line on in manifest.ttl is ours, and rewritten on every run.
const juce::String manifestMarker = "# Factory presets, written by tavrelo-host-presets";

// Command-line settings. An empty File for vst3Folder or lv2Bundle means that output is not
// written, because run compares each against juce::File() before using it.
struct Options
{
    juce::File presets, vst3Folder, lv2Bundle;
    juce::String lv2Uri, manufacturerCode, pluginCode;
};

// Reads the arguments as name-value pairs, stepping by two. A last argument with no value after it
// is not read. Any unknown name throws, and main turns that into an error message and exit status
// 1.
Options parse (const juce::StringArray& arguments)
{
    Options options;
    for (int i = 0; i + 1 < arguments.size(); i += 2)
    {
        const auto& name = arguments[i];
        const auto& value = arguments[i + 1];
        if (name == "--presets")
            options.presets = juce::File (value);
        else if (name == "--vst3")
            options.vst3Folder = juce::File (value);
        else if (name == "--lv2-bundle")
            options.lv2Bundle = juce::File (value);
        else if (name == "--lv2-uri")
            options.lv2Uri = value;
        else if (name == "--manufacturer")
            options.manufacturerCode = value;
        else if (name == "--plugin")
            options.pluginCode = value;
        else
            throw std::runtime_error ("unknown option " + name.toStdString());
    }

    // Only the presets folder is required here. The other options may stay empty, and empty codes
    // still reach JuceProcessorClassId.
    if (! options.presets.isDirectory())
        throw std::runtime_error ("--presets must name the folder of the factory presets");
    return options;
}

// Sorted by category folder, then name: the order of the plug-in's own list.
juce::Array<juce::File> presetFiles (const juce::File& folder)
{
    // Only subfolders of the presets folder are searched, so XML files lying directly in it are
    // not picked up. Each list is sorted before use, so every run walks the files in the same
    // order, and presets.ttl lists them in that order.
    juce::Array<juce::File> files;
    auto categories = folder.findChildFiles (juce::File::findDirectories, false);
    categories.sort();
    for (const auto& category : categories)
    {
        auto inCategory = category.findChildFiles (juce::File::findFiles, false, "*.xml");
        inCategory.sort();
        files.addArray (inCategory);
    }
    return files;
}

// A file that already holds exactly these bytes is not touched, so it keeps its modification time.
// A file that cannot be loaded, for example because it does not exist yet, falls through to the
// write.
void writeIfChanged (const juce::File& file, const juce::MemoryBlock& data)
{
    juce::MemoryBlock existing;
    if (file.loadFileAsData (existing) && existing == data)
        return;
    if (! file.replaceWithData (data.getData(), data.getSize()))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
}

// The manifest must already exist in the bundle. Everything before the marker is kept and
// everything after it is replaced. When the marker is absent, upToFirstOccurrenceOf returns the
// whole text, so the first run appends. Trimming and the fixed newlines give identical text on
// repeated runs, so writeIfChanged then leaves the file alone.
void writeLv2 (const Options& options, const juce::Array<Lv2Preset>& presets)
{
    const auto manifest = options.lv2Bundle.getChildFile ("manifest.ttl");
    if (! manifest.existsAsFile())
        throw std::runtime_error ("no manifest.ttl in " + options.lv2Bundle.getFullPathName().toStdString());

    const auto text = manifest.loadFileAsString().upToFirstOccurrenceOf (manifestMarker, false, false);
    const auto withPresets = text.trimEnd() + "\n\n" + manifestMarker + "\n" +
                             Lv2ManifestEntries (options.lv2Uri, presets).trimEnd() + "\n";
    writeIfChanged (manifest, juce::MemoryBlock (withPresets.toRawUTF8(), withPresets.getNumBytesAsUTF8()));

    const auto turtle = Lv2PresetsTurtle (options.lv2Uri, presets);
    writeIfChanged (options.lv2Bundle.getChildFile ("presets.ttl"),
                    juce::MemoryBlock (turtle.toRawUTF8(), turtle.getNumBytesAsUTF8()));
}

// The class ID is worked out once and shared by every .vstpreset. Each preset's state chunk is
// made once and used for both the VST3 file and the LV2 entry. An unreadable preset stops the
// whole run with an exception.
void run (const Options& options)
{
    const auto classId = JuceProcessorClassId (options.manufacturerCode, options.pluginCode);
    juce::Array<Lv2Preset> lv2Presets;
    juce::Array<juce::File> written;

    if (options.vst3Folder != juce::File() && ! options.vst3Folder.createDirectory())
        throw std::runtime_error ("cannot create " + options.vst3Folder.getFullPathName().toStdString());

    for (const auto& file : presetFiles (options.presets))
    {
        const auto preset = kestrin::ReadPresetFile (file);
        if (! preset.IsReadable())
            throw std::runtime_error (file.getFullPathName().toStdString() + " is not a <settings> preset");

        const auto state = StateChunk (*preset.settings);

        if (options.vst3Folder != juce::File())
        {
            // Each file is recorded before it is written so that the stale-file sweep below keeps
            // it.
            written.add (options.vst3Folder.getChildFile (preset.name + ".vstpreset"));
            writeIfChanged (written.getLast(), VstPresetFile (classId, state));
        }

        // The LV2 URI joins the plug-in URI, ":preset-" and the slug. For example, "Four Bar
        // Riser" gives "<uri>:preset-four-bar-riser".
        lv2Presets.add ({ options.lv2Uri + ":preset-" + PresetSlug (preset.name), preset.name,
                          preset.description, state });
    }

    // A preset renamed or removed must not linger among the files the install script copies.
    if (options.vst3Folder != juce::File())
        for (const auto& stale :
             options.vst3Folder.findChildFiles (juce::File::findFiles, false, "*.vstpreset"))
            if (! written.contains (stale))
                stale.deleteFile();

    // LV2 presets are collected on every run but written only when a bundle folder was given.
    if (options.lv2Bundle != juce::File())
        writeLv2 (options, lv2Presets);
}
} // namespace

// Arguments from argv[1] onward are taken as UTF-8. Any std::exception from parse or run is
// reported on stderr with exit status 1.
int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        run (parse (arguments));
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "tavrelo-host-presets: " << error.what() << "\n";
        return 1;
    }
}
