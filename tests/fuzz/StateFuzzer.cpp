// libFuzzer target: any bytes a host hands over as a saved state must leave the plug-in
// with every parameter in 0..1, a state it can save again, and finite output.
#include "plugin/PluginProcessor.h"

#include <cmath>
#include <cstdlib>

namespace
{
MainAudioProcessor& processor()
{
    static auto* instance = []
    {
        static juce::ScopedJuceInitialiser_GUI juce;
        auto* p = new MainAudioProcessor();
        p->setRateAndBufferSizeDetails (48000.0, 64);
        p->prepareToPlay (48000.0, 64);
        return p;
    }();
    return *instance;
}

void require (bool condition, const char* what)
{
    if (!condition)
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
    require (juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize()) != nullptr,
             "saved state does not read back");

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
