#include "EditorFixture.h"

#include <atomic>
#include <thread>

namespace
{
using EditorLifecycle = EditorFixture;

// The editor comes and goes while the audio thread keeps writing what the editor reads; run
// under the thread and address sanitizers this is where races and leaks show.
TEST_F (EditorLifecycle, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    constexpr int blockSize = 256;
    processor.setPlayConfigDetails (2, 2, 48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);
    automate (processor.lfoToHpFreq[0], 0.9f);
    automate (processor.seqToLpFreq[0], 0.9f);

    std::atomic<bool> running{ true };
    std::thread audio (
        [this, &running]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            while (running.load())
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
            }
        });

    for (int i = 0; i < 100; ++i)
    {
        auto& e = openEditor();
        e.RefreshTick();
        turn (e.lfoSpeedKnob[0], (i % 10) / 10.0);
        e.createComponentSnapshot ({ 0, 0, 64, 64 });
        editor.reset();
    }

    running.store (false);
    audio.join();
}
} // namespace
