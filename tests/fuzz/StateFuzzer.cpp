// libFuzzer target: any bytes a host hands over as a saved state must leave the plug-in
// with every parameter in 0..1, a state it can save again, and finite output.
#include "plugin/PluginProcessor.h"

#include <cmath>
#include <cstdlib>

namespace
{
// One processor for the whole run, torn down at exit before JUCE's leak counters.
struct FuzzHost
{
    FuzzHost()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 64);
        processor.prepareToPlay (48000.0, 64);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    MainAudioProcessor processor;
};

MainAudioProcessor& processor()
{
    static FuzzHost host;
    return host.processor;
}

void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "state fuzzer: %s\n", what);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();
    p.setStateInformation (data, (int) std::min (size, (size_t) std::numeric_limits<int>::max()));

    for (auto* parameter : p.getParameters())
    {
        const auto value = parameter->getValue();
        require (value >= 0.0f && value <= 1.0f, "parameter outside 0..1");
    }

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto reread = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    require (reread != nullptr, "saved state does not read back");

    for (int i = 0; i < reread->getNumAttributes(); ++i)
        require (juce::XmlElement::isValidXmlName (reread->getAttributeName (i)),
                 "saved an invalid attribute name");

    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, std::sin ((float) i));
        buffer.setSample (1, i, (float) (i % 7) - 3.0f);
    }

    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            require (std::isfinite (buffer.getSample (c, i)), "non-finite output");

    return 0;
}
