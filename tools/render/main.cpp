// tavrelo-render: runs audio through the built or installed VST3 offline, as a DAW's export does.
#include "Render.h"
#include "RenderError.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    using namespace kestrin::render;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    try
    {
        const auto options = ParseArguments (arguments);

        if (options.help)
        {
            std::cout << UsageText();
            return 0;
        }

        if (options.listPresets)
        {
            ListPresets();
            return 0;
        }

        // VST3 hosting needs JUCE's message machinery, as in any host.
        juce::ScopedJuceInitialiser_GUI juce;

        if (options.list)
            ListParameters (options);
        else
            Render (options);

        return 0;
    }
    catch (const RenderError& error)
    {
        std::cerr << "tavrelo-render: " << error.what() << "\n";
        return error.kind == RenderError::Kind::usage ? 2 : 1;
    }
}
