// The vectorised filters and designs against the plainest scalar form of the same maths: the
// processor's control path drives both, the reference filters every frame one channel at a
// time with coefficients from the textbook formulas. The processor runs with every design
// kernel this machine has.
#include "KernelsOfThisProcessor.h"
#include "ProcessorFixture.h"
#include "ScalarReferenceChain.h"

#include <random>

using kestrin::host::ScriptedPlayHead;
using kestrin::test::KernelsOfThisProcessor;
using kestrin::test::ProcessorFixture;
namespace scalar = kestrin::test::scalar;

namespace
{
// Runs the processor as it is, and beside it the scalar reference filters, designed by the
// textbook formulas from the inputs of each update the processor records; its output is the
// reference's.
class ScalarReferenceProcessor : public MainAudioProcessor
{
public:
    // Designs the reference filters from an update's inputs, as the processor's kernel does.
    void configureReference (size_t u)
    {
        // designs is indexed by update u, and each entry holds the inputs that the processor's
        // design kernel used for that update.
        const auto& b = designs;
        const auto fs = b.sampleRate[u];
        // The log cutoff is narrowed to float and exponentiated in float, so the frequency is
        // single precision before it is widened for the double designs.
        const auto hpFrequency = std::exp ((float) b.hpLogCutoff[u]);
        const auto lpFrequency = std::exp ((float) b.lpLogCutoff[u]);
        // Resonances and orders are kept in members because ProcessPerSample decides for each
        // frame whether the peaks run.
        hpResonanceReference = b.hpResonance[u];
        lpResonanceReference = b.lpResonance[u];
        hpOrderReference = b.hpOrder;
        lpOrderReference = b.lpOrder;

        // Without the Butterworth flag only the two ladders are designed; the Butterworth and peak
        // references keep their earlier coefficients and states.
        if (! b.butterworth)
        {
            const auto drive = [] (float scale, float resonance)
            {
                // Drive is the scale times the resonance to the fourth power: lp resonance 0.8
                // with scale 80 gives 80 × 0.4096, about 32.8, and hp resonance 0.5 with scale 15
                // gives 0.9375.
                const auto squared = resonance * resonance;
                return (double) (scale * squared * squared);
            };
            hpLadderReference.Configure (true, b.hpOrder, (double) hpFrequency, fs,
                                         drive (15.0f, hpResonanceReference));
            lpLadderReference.Configure (false, b.lpOrder, (double) lpFrequency, fs,
                                         drive (80.0f, lpResonanceReference));
            return;
        }

        hpReference.Configure (true, b.hpOrder, (double) hpFrequency, fs);
        lpReference.Configure (false, b.lpOrder, (double) lpFrequency, fs);
        // The peaks are designed only above the same 1e-7 resonance threshold that
        // ProcessPerSample uses when deciding to run them.
        if (hpResonanceReference > 1.0e-7f)
            hpPeakReference.Configure (fs, (double) hpFrequency, b.hpBandwidth);
        if (lpResonanceReference > 1.0e-7f)
            lpPeakReference.Configure (fs, (double) (0.9f * lpFrequency), b.lpBandwidth);
    }

    // Frame by frame, so that the reference runs beside the real chain.
    void ProcessAudioRun (float* left, float* right, int firstFrame, int numFrames, bool stereo) override
    {
        // This goes to the AudioProcessorKestrin version and passes over MainAudioProcessor's
        // override, so the frames reach ProcessPerSample below.
        juce::AudioProcessorKestrin::ProcessAudioRun (left, right, firstFrame, numFrames, stereo);
    }

    StereoSample ProcessPerSample (StereoSample in) override
    {
        // An update is applied at the frame within the block where it was recorded, and before the
        // real filter handles that frame, so both chains change coefficients on the same sample.
        if (nextDesign < designs.count && designs.frame[(size_t) nextDesign] == currentFrameInBlock())
            configureReference ((size_t) nextDesign);

        // The returned sample is thrown away. The call keeps the real chain's states and updates
        // moving, while the output comes from the reference.
        MainAudioProcessor::ProcessPerSample (in); // the real filters' states

        const auto mode = filterMode->GetMode();
        // For filter modes above 1, the reference returns the dry input.
        if (mode > 1)
            return in;

        // Each channel is filtered in double from its float input and then narrowed back to float.
        const double inputs[] = { (double) in.left, (double) in.right };
        float outputs[2];
        for (int channel = 0; channel < 2; ++channel)
        {
            auto x = inputs[channel];
            if (mode == 1)
            {
                // In ladder mode the high-pass stages run first, then the low-pass stages, with no
                // peaks.
                x = lpLadderReference.Process (hpLadderReference.Process (x, channel), channel);
            }
            else
            {
                x = hpReference.Process (x, channel);
                // A peak runs only when its resonance is above the threshold and its side has a
                // non-zero order.
                if (hpResonanceReference > 1.0e-7f && hpOrderReference > 0)
                    x = hpPeakReference.Process (x, channel, (double) hpResonanceReference);
                if (lpResonanceReference > 1.0e-7f && lpOrderReference > 0)
                    x = lpPeakReference.Process (x, channel, (double) lpResonanceReference);
                // The Butterworth chain runs in this order: HP, HP peak, LP peak, LP.
                x = lpReference.Process (x, channel);
            }
            outputs[channel] = (float) x;
        }

        return { outputs[0], outputs[1] };
    }

private:
    scalar::Butterworth hpReference, lpReference;
    scalar::Peak hpPeakReference, lpPeakReference;
    scalar::Ladder hpLadderReference, lpLadderReference;
    float hpResonanceReference = 0.0f, lpResonanceReference = 0.0f;
    int hpOrderReference = 0, lpOrderReference = 0;
};

struct Setting
{
    const char* id;
    float value;
};

struct Scenario
{
    const char* name;
    std::vector<Setting> settings;
    int blockSize;
    // A move is set while run fills the block holding that sample, before processBlock sees the
    // block. With 700-frame blocks, sample 5003 falls in the block that starts at 4900.
    std::vector<std::pair<int, Setting>> automation; // sample, parameter move
};

juce::AudioBuffer<float> render (MainAudioProcessor& processor, const Scenario& scenario)
{
    // The processor is prepared with the scenario's block size, which run then uses as well.
    ProcessorFixture::prepare (processor, scenario.blockSize);
    // Every LFO generator gets the same seed, so the random, drunk and Brownian shapes follow one
    // sequence in the reference and in each kernel's run.
    for (auto& state : processor.lfoStates)
        state->generator.seed (77);
    for (const auto& [id, value] : scenario.settings)
        ProcessorFixture::set (processor, id, value);

    // The fixed seed gives every render the same 36000 frames of noise, 0.75 s at 48 kHz.
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    std::vector<float> input (36000);
    for (auto& sample : input)
        sample = noise (random);

    // Every render starts the same scripted transport, so tempo-locked LFOs and steps line up
    // across runs.
    auto head = ScriptedPlayHead::Playing (1.3, 123.0);
    return ProcessorFixture::run (processor, &head, (int) input.size(), scenario.blockSize,
                                  [&] (int n)
                                  {
                                      // The whole automation list is scanned for each frame;
                                      // several moves at one frame are applied in list order.
                                      for (const auto& [at, move] : scenario.automation)
                                          if (at == n)
                                              ProcessorFixture::set (processor, move.id, move.value);
                                      return input[(size_t) n];
                                  });
}
} // namespace

TEST (VectorChain, EqualsTheScalarReference)
{
    const Setting ladder{ "filtmode", 1.0f / 9.0f };
    // Block sizes vary, including 1, 97, 257 and 333, so design updates and automation land at
    // many offsets within blocks.
    const Scenario scenarios[] = {
        { "6 dB/oct, resonance",
          { { "hp_mode", 1.0f / 9.0f },
            { "lp_mode", 1.0f / 9.0f },
            { "hp_reso", 0.7f },
            { "lp_reso", 0.5f },
            { "hp_freq", 0.3f },
            { "lp_freq", 0.6f } },
          512,
          {} },
        { "12 dB/oct", { { "hp_freq", 0.2f }, { "lp_freq", 0.8f } }, 512, {} },
        { "24 dB/oct, resonance",
          { { "hp_mode", 3.0f / 9.0f },
            { "lp_mode", 3.0f / 9.0f },
            { "hp_reso", 0.6f },
            { "lp_reso", 0.9f },
            { "hp_freq", 0.4f },
            { "lp_freq", 0.5f } },
          256,
          {} },
        { "48 dB/oct near both ends",
          { { "hp_mode", 4.0f / 9.0f },
            { "lp_mode", 4.0f / 9.0f },
            { "hp_freq", 0.01f },
            { "lp_freq", 0.99f },
            { "lp_reso", 0.4f } },
          64,
          {} },
        { "ladder, every stage count",
          { ladder,
            { "hp_mode", 2.0f / 9.0f },
            { "lp_mode", 4.0f / 9.0f },
            { "hp_reso", 0.5f },
            { "lp_reso", 0.8f },
            { "lp_freq", 0.7f } },
          100,
          {} },
        { "free sine LFO",
          { { "lfo1_shape", 0.0f },
            { "lfo1_speed", 0.8f },
            { "lfo1T_lpf", 0.9f },
            { "lfo1T_hpr", 0.7f },
            { "lp_reso", 0.5f },
            { "lp_mode", 4.0f / 9.0f } },
          97,
          {} },
        { "tempo LFO and Stepsweep",
          { { "lfo2_sync", 3.0f / 9.0f },
            { "lfo2_mode", 10.0f / 16.0f },
            { "lfo2_shape", 3.0f / 29.0f },
            { "lfo2T_hpf", 0.8f },
            { "seq1_lpf", 0.8f },
            { "seq3_lpf", 0.2f },
            { "hp_reso", 0.6f },
            { "lp_reso", 0.6f } },
          333,
          {} },
        { "wobbly, drunk, random and cross-modulated LFOs",
          { { "lfo1_sync", 1.0f / 9.0f },
            { "lfo1_shape", 4.0f / 29.0f },
            { "lfo1T_hpf", 0.9f },
            { "lfo2_sync", 2.0f / 9.0f },
            { "lfo2_shape", 5.0f / 29.0f },
            { "lfo2T_lpf", 0.1f },
            { "lfo2T_lfo1", 0.9f },
            { "lfo1T_lfo2", 0.3f },
            { "lfo1_curve", 0.8f },
            { "lp_reso", 0.7f } },
          1,
          {} },
        { "decay, fractal and Brownian shapes, curved and tempo-locked",
          { { "lfo1_sync", 3.0f / 9.0f },
            { "lfo1_shape", 6.0f / 29.0f },
            { "lfo1_curve", 0.2f },
            { "lfo1T_hpf", 0.9f },
            { "lfo1T_lpr", 0.8f },
            { "lfo2_shape", 7.0f / 29.0f },
            { "lfo2T_lpf", 0.2f },
            { "lfo2T_lfo1", 0.7f },
            { "hp_reso", 0.4f } },
          257,
          {} },
        { "Brownian walk locked to the tempo",
          { { "lfo2_sync", 3.0f / 9.0f },
            { "lfo2_shape", 5.0f / 29.0f },
            { "lfo2T_hpf", 0.9f },
            { "lp_reso", 0.3f } },
          128,
          {} },
        { "ladder swept by an LFO",
          { ladder, { "lp_mode", 3.0f / 9.0f }, { "lfo1T_lpf", 0.8f }, { "lp_reso", 0.6f } },
          480,
          {} },
        { "timed automation inside blocks",
          { { "hp_reso", 0.5f }, { "lp_reso", 0.5f } },
          700,
          { { 5003, { "lp_freq", 0.4f } },
            { 9001, { "hp_reso", 0.9f } },
            { 12345, { "lp_mode", 1.0f / 9.0f } },
            { 20000, ladder },
            { 30000, { "filtmode", 0.0f } } } },
    };

    for (const auto& scenario : scenarios)
    {
        // The reference is rendered once per scenario with its default design kernel, then
        // compared with each kernel's real output.
        ScalarReferenceProcessor reference;
        const auto expected = render (reference, scenario);

        // Only the kernels this machine supports are listed, so the set under test differs from
        // machine to machine.
        for (const auto& kernel : KernelsOfThisProcessor())
        {
            MainAudioProcessor processor;
            // The kernel is set before render prepares the processor, so it is in place from
            // prepareToPlay onward.
            processor.designKernel = kernel.design;
            const auto out = render (processor, scenario);

            for (int channel = 0; channel < 2; ++channel)
            {
                double errorPower = 0.0, power = 0.0;
                for (int n = 0; n < out.getNumSamples(); ++n)
                {
                    const auto e = (double) expected.getSample (channel, n);
                    // Error and power are summed in double over all frames, the start included.
                    const auto d = (double) out.getSample (channel, n) - e;
                    errorPower += d * d;
                    power += e * e;
                }

                // A reference power of zero would make the ratio check fail for any output, even
                // an exact one; checking it first names that cause.
                ASSERT_GT (power, 0.0) << scenario.name;
                // A power ratio of 1e-12 lets the error's RMS reach a millionth of the reference's
                // RMS.
                EXPECT_LT (errorPower, 1.0e-12 * power) // -120 dB
                    << scenario.name << ", " << kernel.name << ", channel " << channel;
            }
        }
    }
}
