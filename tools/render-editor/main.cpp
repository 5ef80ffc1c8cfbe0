// Renders the plug-in's editor to a PNG for a given state, without a window system:
//
//   render-editor --output editor.png [--state chunk.bin] [--set hp_freq=0.4 ...] [--play 0.5]
//                 [--noise] [--response] [--zoom 150]
//
// --state loads a state chunk as a host stores it, --set moves one parameter (normalised
// 0..1, by identifier; repeatable), --play runs that many seconds of audio at 120 BPM with
// the editor open, so the LFO positions, step lights and response view show a running
// plug-in; the audio is silence, or white noise with --noise. --response opens the Response
// view and --zoom sets the window's zoom, as a saved state would. The editor picks its own
// width from the parameters, as it does when a host opens it.

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "tools/render-editor/EditorPlayback.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

namespace
{
// Every value given for a long option, as "--name=value" or as "--name value" (JUCE's own
// look-up only knows the first form).
juce::StringArray valuesOf (const juce::ArgumentList& args, const juce::String& name)
{
    juce::StringArray values;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto arg = args[i];

        if (! arg.isLongOption (name))
            continue;

        if (arg.text.containsChar ('='))
            values.add (arg.getLongOptionValue());
        else if (i + 1 < args.size() && ! args[i + 1].isOption())
            values.add (args[++i].text);
        else
            values.add ({});
    }

    return values;
}

juce::String valueOf (const juce::ArgumentList& args, const juce::String& name)
{
    return valuesOf (args, name)[0];
}

juce::AudioProcessorParameterWithID* findParameter (MainAudioProcessor& processor, const juce::String& id)
{
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (withId->paramID == id)
                return withId;

    return nullptr;
}

bool loadState (MainAudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock chunk;

    if (! file.loadFileAsData (chunk))
        return false;

    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    return true;
}

bool applySetting (MainAudioProcessor& processor, const juce::String& setting)
{
    const auto id = setting.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto value = setting.fromFirstOccurrenceOf ("=", false, false).trim();
    auto* parameter = findParameter (processor, id);

    if (parameter == nullptr || ! value.containsOnly ("0123456789.+-eE") || value.isEmpty())
        return false;

    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value.getFloatValue()));
    return true;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

int fail (const juce::String& message)
{
    std::cerr << "render-editor: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ArgumentList args (argc, argv);
    const auto outputName = valueOf (args, "--output");

    if (args.containsOption ("--help|-h") || outputName.isEmpty())
    {
        std::cout << "usage: render-editor --output file.png [--state chunk.bin] [--set id=value ...]"
                     " [--play seconds] [--noise] [--response] [--zoom percent]"
                  << std::endl;
        return args.containsOption ("--help|-h") ? 0 : 1;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    MainAudioProcessor processor;
    const auto here = juce::File::getCurrentWorkingDirectory();

    for (const auto& state : valuesOf (args, "--state"))
        if (! loadState (processor, here.getChildFile (state)))
            return fail ("cannot read the state " + state);

    for (const auto& setting : valuesOf (args, "--set"))
        if (! applySetting (processor, setting))
            return fail ("not a parameter setting: " + setting);

    if (args.containsOption ("--response"))
        processor.editorSettings.SetResponseOpen (true);

    for (const auto& zoom : valuesOf (args, "--zoom"))
        processor.editorSettings.SetZoomPercent (zoom.getIntValue());

    const auto output = here.getChildFile (outputName);
    juce::Image image;

    {
        MainAudioProcessorEditor editor (processor);

        for (const auto& seconds : valuesOf (args, "--play"))
            kestrin::playback::Play (processor, editor, seconds.getDoubleValue(),
                                     args.containsOption ("--noise"));

        editor.RefreshTick();
        image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    }

    if (! writePng (image, output))
        return fail ("cannot write " + output.getFullPathName());

    std::cout << output.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")"
              << std::endl;
    return 0;
}
