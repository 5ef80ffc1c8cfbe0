/*
 * Sets up the processor and handles its host-facing side: the stereo or mono buses, the owned
 * filters and LFO states, and the parameter table. Once per block, ProcessPerBuffer reads the
 * transport and the parameters into BlockSettings, marks the caches of the previous block stale,
 * and publishes state to the editor's displays only while they ask for it. The saved state carries
 * the editor's settings in stateAttributes around the base class's own serialisation.
 */
#include "plugin/PluginProcessor.h"

#include "editor/PluginEditor.h"

MainAudioProcessor::MainAudioProcessor()
    : AudioProcessorKestrin (BusesProperties()
                                 .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                 .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , hpButterworth (std::make_unique<ButterworthFilter>())
    , lpButterworth (std::make_unique<ButterworthFilter>())
    , hpLadder (std::make_unique<GrungeLadderFilter>())
    , lpLadder (std::make_unique<GrungeLadderFilter>())
    , hpPeak (std::make_unique<ResonancePeakFilter>())
    , lpPeak (std::make_unique<ResonancePeakFilter>())
{
    for (auto& state : lfoStates)
        state = std::make_unique<LfoState>();

    // The parameters are made before the first recalculation is requested.
    createParameters();
    RequestRecalculation();
}

MainAudioProcessor::~MainAudioProcessor() = default;

const juce::String MainAudioProcessor::getName() const
{
    return "Kestrin Tavrelo Filter";
}

// Hosts and validators reject a program without a name.
const juce::String MainAudioProcessor::getProgramName (int)
{
    return "Default";
}

juce::AudioProcessorEditor* MainAudioProcessor::createEditor()
{
    return new MainAudioProcessorEditor (*this);
}

void MainAudioProcessor::prepareToPlay (double, int)
{
    // The sample rate is read by every update, and maxBlockSize only matters to an
    // oversampler, which this plug-in never builds.
    sparseTransport.Reset();
    RequestRecalculation();
}

// Mono or stereo, with input matching output: mono in with stereo out is refused.
bool MainAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto output = layout.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layout.getMainInputChannelSet() == output;
}

void MainAudioProcessor::ProcessPerBuffer (juce::AudioBuffer<float>& buffer, int)
{
    // The transport is read first because readBlockSettings takes the tempo from it.
    transport = HostTransport::Read (getPlayHead());

    // VST3 hosts report a complete position every block; what JUCE's LV2 client passes on from
    // LV2 hosts often is not (see SparseTransport).
    if (wrapperType == wrapperType_LV2)
        transport = sparseTransport.Complete (transport, buffer.getNumSamples(), getSampleRate());
    readBlockSettings();
    // Zero marks the wobbles' speeds stale, so they are computed again now that the settings have
    // been read.
    wobbleSampleRate = 0.0;
    stepsweep.Invalidate();
    runPositions.Invalidate();

    // The editor's LFO display gets the state of the last update once per block.
    publishLfoDisplays();

    if (modulatedControls.IsWanted())
        modulatedControls.Publish (
            { glides.Current (ControlGlides::hpFrequency), glides.Current (ControlGlides::lpFrequency),
              glides.Current (ControlGlides::hpResonance), glides.Current (ControlGlides::lpResonance) });

    if (chainDisplay.IsWanted())
        chainDisplay.Publish (CaptureChainDesign());
}

void MainAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The tap is fed after the base class has run, so it sees the processed output. A mono buffer
    // passes null as its second channel.
    AudioProcessorKestrin::processBlock (buffer, midi);

    if (spectrumTap.IsWanted() && buffer.getNumChannels() > 0)
        spectrumTap.Push (buffer.getReadPointer (0),
                          buffer.getNumChannels() > 1 ? buffer.getReadPointer (1) : nullptr,
                          buffer.getNumSamples());
}

void MainAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The editor's settings are written into stateAttributes before the base class saves them. On
    // restore they are read only after the base class has filled stateAttributes.
    editorSettings.WriteTo (stateAttributes);
    AudioProcessorKestrin::getStateInformation (destData);
}

void MainAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    AudioProcessorKestrin::setStateInformation (data, sizeInBytes);
    editorSettings.ReadFrom (stateAttributes);
}

void MainAudioProcessor::readBlockSettings()
{
    settings.hpMode = hpMode->GetMode();
    settings.lpMode = lpMode->GetMode();
    settings.filterMode = filterMode->GetMode();

    // Maps normalised 0 .. 1 onto -1 .. 1, so each routing's default of 0.5 gives 0.
    const auto amountOf = [] (const Parameter* parameter)
    { return 2.0f * parameter->GetNormalizedValue() - 1.0f; };

    for (size_t i = 0; i < (size_t) numLfos; ++i)
    {
        auto& lfo = settings.lfos[i];
        lfo.sync = lfoSyncType[i]->GetMode();
        lfo.shape = lfoShape[i]->GetMode();
        lfo.tempoLength = tempoLengthFor ((int) i);
        // E.g. 120 bpm with a length of 4 quarter notes gives 120 / 4 / 60 = 0.5 Hz. Without a
        // host position the tempo is 0, and so is tempoHz.
        lfo.tempoHz = (float) (transportBpm() / (double) lfo.tempoLength / 60.0);
        // One hundredth of a quarter note in cycles, e.g. 0.0025 for a 1 bar length.
        lfo.syncTolerance = 0.01f / lfo.tempoLength;
        lfo.speed = lfoSpeed[i]->GetNormalizedValue();
        lfo.phase = lfoPhase[i]->GetNormalizedValue();
        lfo.curvePower = lfo::CurvePowerFor (lfoCurve[i]->GetNormalizedValue());
        lfo.targetAmounts = { amountOf (lfoToHpFreq[i]), amountOf (lfoToLpFreq[i]), amountOf (lfoToHpReso[i]),
                              amountOf (lfoToLpReso[i]) };
        // An LFO's drive is the other LFO's "> LFO" amount, read from the mirrored index.
        lfo.drivenBy = amountOf (lfoToLfo[(size_t) numLfos - 1 - i]);

        // Amounts inside the dead zone count as zero. routed is true when any of the four targets
        // is outside it.
        lfo.routed = false;
        for (size_t target = 0; target < lfo.targetAmounts.size(); ++target)
        {
            const auto amount = lfo.targetAmounts[target];
            const auto routed = std::abs (amount) > lfo::targetDeadZone;
            lfo.routedAmounts[target] = routed ? amount : 0.0f;
            lfo.routed = lfo.routed || routed;
        }
    }

    for (size_t k = 0; k < (size_t) numSteps; ++k)
    {
        settings.hpStepOffsets[k] = seqToHpFreq[k]->GetNormalizedValue();
        settings.lpStepOffsets[k] = seqToLpFreq[k]->GetNormalizedValue();
    }

    settings.stepOffsetQuarterNotes =
        (double) seqOffset->ScaleNormalizedValue (seqOffset->GetNormalizedValue());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MainAudioProcessor();
}
