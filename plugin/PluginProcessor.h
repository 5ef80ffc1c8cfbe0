#pragma once

#include "base/AudioParameterFloatKestrin.h"
#include "base/AudioProcessorKestrin.h"
#include "plugin/BlockSettings.h"
#include "plugin/ButterworthFilter.h"
#include "plugin/ChainDisplay.h"
#include "plugin/ControlGlides.h"
#include "plugin/DesignBatch.h"
#include "plugin/EditorSettings.h"
#include "plugin/GrungeLadderFilter.h"
#include "plugin/HostTransport.h"
#include "plugin/LastValueCache.h"
#include "plugin/Lfo.h"
#include "plugin/LfoDisplay.h"
#include "plugin/LinkDistance.h"
#include "plugin/ModulatedControls.h"
#include "plugin/PresetSelection.h"
#include "plugin/ResonancePeakFilter.h"
#include "plugin/RunPositions.h"
#include "plugin/SparseTransport.h"
#include "plugin/SpectrumTap.h"
#include "plugin/StepModulator.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The plug-in's processor: its parameters, the LFOs and the Stepsweep that move the two
// filters, the control-rate update that designs them, and the per-sample chain.
class MainAudioProcessor : public juce::AudioProcessorKestrin
{
public:
    using Parameter = juce::AudioParameterFloatKestrin;
    static constexpr int numLfos = 2;
    static constexpr int numSteps = StepModulator::numSteps;

    MainAudioProcessor();
    ~MainAudioProcessor() override;

    const juce::String getName() const override;
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override { RequestRecalculation(); }
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    void PreCalculate() override;
    bool PreCalculateRun (int firstFrame, int numFrames) override;
    void WatchControls() override;
    void PrepareRun() override;
    StereoSample ProcessPerSample (StereoSample in) override;
    void ProcessAudioRun (float* left, float* right, int firstFrame, int numFrames, bool stereo) override;
    void ProcessPerBuffer (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessorKestrin::processBlock;

    // The window's zoom and panel ride along in the saved state.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void updateLfoSpeed (int lfo, float sampleRate, float speedFactor, float hz);
    void performTempoSync (float sampleRate, float lengthMultiplier);
    // Thread-safe: the editor may call it; the restart happens before the next update.
    void ResetLfo (int lfo);
    bool isLfoTempoSynced (int lfo) const;

    // The LFO's present output (shape and curve) from the last update, for the display.
    float GetLfoDisplayOutput (int lfo) const { return lfoDisplays[(size_t) lfo].Output(); }
    // The designs the last update left in the filters, for the response display.
    chain::Design CaptureChainDesign() const;

    // Parameters, owned by the framework; the pointers stay valid for the processor's life.
    Parameter* hpFreq = nullptr;
    Parameter* hpReso = nullptr;
    Parameter* hpMode = nullptr;
    Parameter* lpFreq = nullptr;
    Parameter* lpReso = nullptr;
    Parameter* lpMode = nullptr;
    juce::AudioParameterBool* linkFrequencies = nullptr;
    Parameter* inertia = nullptr;
    std::array<Parameter*, numLfos> lfoSpeed{}, lfoMode{}, lfoPhase{}, lfoShape{}, lfoCurve{}, lfoSyncType{},
        lfoToHpFreq{}, lfoToLpFreq{}, lfoToHpReso{}, lfoToLpReso{}, lfoToLfo{};
    Parameter* filterMode = nullptr;
    Parameter* seqOffset = nullptr;
    Parameter* seqOffsetUnit = nullptr;
    std::array<Parameter*, numSteps> seqToHpFreq{}, seqToLpFreq{};
    Parameter* randomHpAmount = nullptr;
    Parameter* randomLpAmount = nullptr;

    std::vector<float> tempoLengths;
    std::vector<std::string> tempoLengthNames;

    // Shared with the editor: written by the audio thread, read by the editor's timer.
    std::array<std::atomic<bool>, numSteps> stepGates{};
    std::array<LfoDisplay, numLfos> lfoDisplays;
    // The captured distance lp_freq - hp_freq of the editor's Link (see LinkDistance.h).
    std::atomic<float> linkOffset{ linkdistance::released };
    // The preset the editor last loaded or saved; message thread only.
    PresetSelection presetSelection;
    // Filled by the audio thread only while the editor's response view asks for them.
    ChainDisplay chainDisplay;
    ModulatedControls modulatedControls;
    SpectrumTap spectrumTap;
    EditorSettings editorSettings;

    // Audio-thread state of the modulation and the filters.
    std::array<std::unique_ptr<LfoState>, numLfos> lfoStates;
    std::array<float, numLfos> wobblePhase{}, wobbleRate{}, wobbleDepth{};

    ControlGlides glides;
    int hpOrder = 0, lpOrder = 0;
    float hpResonance = 0.0f, lpResonance = 0.0f;
    float hpCutoff = 20.0f, lpCutoff = 20.0f;
    const float freqLogScale = 6.9077549f;  // ln 1000
    const float freqLogOffset = 2.9957323f; // ln 20

    std::unique_ptr<ButterworthFilter> hpButterworth, lpButterworth;
    std::unique_ptr<GrungeLadderFilter> hpLadder, lpLadder;
    std::unique_ptr<ResonancePeakFilter> hpPeak, lpPeak;

    // The updates of the current run and their designs; the kernel is the widest this processor
    // runs, and a test may choose another.
    DesignBatch designs;
    int nextDesign = 0;
    designkernel::Function designKernel = designkernel::Best();
    // Whether a run whose every frame asks for an update makes them in one call; a test turns
    // it off to compare with the updates made frame by frame.
    bool wholeRunUpdates = true;

private:
    struct ModulationSums
    {
        // Toward the hp frequency, lp frequency, hp resonance and lp resonance.
        __m128 amounts = _mm_setzero_ps();
        bool active = false;
    };

    void createParameters();
    Parameter* addFloat (const juce::String& id, const juce::String& name,
                         Parameter::ValueTranslation translation, float minimum, float maximum,
                         float normalisedDefault, const char* suffix);
    Parameter* addModes (const juce::String& id, const juce::String& name, int defaultMode,
                         const std::vector<std::string>& names, int steps);
    // Parameters added between these two form one group, which hosts show as a VST3 unit or an
    // LV2 port group. A group only labels: the host order stays the order of adding.
    void beginGroup (const juce::String& id, const juce::String& name);
    void endGroup();
    void addToTable (juce::AudioProcessorParameter* parameter);

    std::unique_ptr<juce::AudioProcessorParameterGroup> openGroup;

    void readBlockSettings();
    // The host's tempo, 120 where it has a position but no tempo, 0 without a position.
    double transportBpm() const
    {
        return transport.hasPosition ? (transport.hasBpm ? transport.bpm : 120.0) : 0.0;
    }
    float tempoLengthFor (int lfo) const;
    double updateSampleRate();
    ModulationSums stepSums (double ppq);
    static ModulationSums sumsOf (const StepModulator::Result& steps);
    float glideInverseTau (bool modulated, double fs);
    // The four filter controls, normalised, as the sums run.
    __m128 normalisedControls() const;
    // The glides' targets: the controls plus the sums.
    static __m128 modulatedTargets (const ModulationSums& sums, __m128 controls);
    bool updatesEveryFrameWithPeriodicLfos() const;

    void updateWobbles (double fs);
    void prepareLfos (double fs, int frame);
    // Returns whether the LFO took the host's phase.
    bool followHostPhase (size_t lfo, int frame);
    // Whether an LFO at this phase has drifted far enough from the host's phase, which it
    // gives, to take it.
    bool driftedFromHost (size_t lfo, int frame, float phase, float& hostPhase) const;
    // Steps the LFO and adds its share to the sums.
    void advanceLfo (size_t lfo, ModulationSums& sums);
    void stepWobble (size_t lfo);
    void addToSums (size_t lfo, float output, ModulationSums& sums) const;
    float curvedOutputOf (size_t lfo);
    void runLfos (double fs, ModulationSums& sums);
    // Both LFOs' curved outputs at each frame of a run, stepped LFO by LFO (see LfoRun.cpp).
    using RunOfOutputs = std::array<float, DesignBatch::capacity>;
    void stepLfosAcrossRun (int firstFrame, int numFrames, float inverseSampleRate,
                            std::array<RunOfOutputs, numLfos>& outputs);
    void stepLfoAcrossRun (size_t lfo, int firstFrame, int numFrames, float inverseSampleRate,
                           const float* driverOutputs, float* outputs, float* asRead);
    void speedsAcrossRun (size_t lfo, int numFrames, const float* driverOutputs, float* hz);
    // Whether a tempo-locked LFO may take the host's phase somewhere in the run.
    bool mayTakeHostPhase (size_t lfo, int firstFrame, int numFrames, float inverseSampleRate,
                           const float* hz) const;
    static void setPeriodicSpeed (LfoState& state, int shape, float hz, float inverseSampleRate);
    // The other LFO's drive and the wobble; driverOutput gives the other LFO's curved output.
    template <typename DriverOutput>
    float speedFactorFor (int lfo, DriverOutput&& driverOutput);
    void applyPendingLfoResets();
    void publishLfoDisplays();
    // The batch's shared settings, at the first update of a run; then each update.
    void beginDesigns();
    void recordDesign (double fs, int frame, __m128 controls);
    void applyDesign (int index);
    StereoSample processFrame (StereoSample in);

    HostTransport transport;
    SparseTransport sparseTransport; // LV2 only
    BlockSettings settings;
    StepsweepCache stepsweep;
    RunPositions runPositions;
    std::array<LastValueCache, numLfos> freeSpeeds, wobbleSpeeds;
    double wobbleSampleRate = 0.0; // of the wobbles' speeds; zero when the settings changed
    // What each LFO's increments were last computed from; a shape of -1 when something else
    // set them.
    struct SpeedInputs
    {
        int shape = -1;
        float hz = 0.0f, sampleRate = 0.0f;
    };
    std::array<SpeedInputs, numLfos> lastSpeedInputs;
    // Reciprocals of the sample rate and of the glide's time constant in samples.
    LastValueCache inverseRate, inverseGlideSamples;
    double currentPpq = 0.0;
    std::array<std::atomic<bool>, numLfos> lfoResetRequested{};
};
