/*
 * Checks the processor's parameter list against the member pointers that name its rows: the total
 * count, the identifier behind each member, the identifiers and display names at fixed positions,
 * the default modes and step counts of mode parameters, and the tempo-length table the LFO mode
 * names come from. Each test builds its own processor, so the tests share no state.
 */
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
juce::String idOf (const juce::AudioProcessorParameter* parameter)
{
    // The identifier is read through the WithID base, since the plain parameter interface passed
    // in has no identifier accessor.
    return dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter)->getParameterID();
}
} // namespace

TEST (ParameterTable, MembersPointAtTheirRows)
{
    MainAudioProcessor processor;
    const auto& list = processor.getParameters();
    // ASSERT stops the test here if the count is wrong, so the fixed indices read below stay
    // inside the list.
    ASSERT_EQ (list.size(), 55);

    // The pairs reach across the whole list, including both LFO cross-modulation directions and
    // the first and last sequencer steps, so a shifted row shows up as a wrong identifier.
    const std::pair<const juce::AudioProcessorParameter*, const char*> members[] = {
        { processor.hpFreq, "hp_freq" },           { processor.hpMode, "hp_mode" },
        { processor.lpReso, "lp_reso" },           { processor.linkFrequencies, "link" },
        { processor.inertia, "inertia" },          { processor.lfoToLfo[0], "lfo1T_lfo2" },
        { processor.lfoSpeed[1], "lfo2_speed" },   { processor.lfoToLfo[1], "lfo2T_lfo1" },
        { processor.lfoSyncType[1], "lfo2_sync" }, { processor.filterMode, "filtmode" },
        { processor.seqOffsetUnit, "seq_unit" },   { processor.randomLpAmount, "srnd_lpf" },
        { processor.seqToHpFreq[1], "seq2_hpf" },  { processor.seqToLpFreq[9], "seq10_lpf" },
    };

    for (const auto& [member, id] : members)
        EXPECT_EQ (idOf (member), id);

    // The positions pin the order as well: with 55 rows, index 54 is the last one, the tenth
    // step's LP frequency amount.
    EXPECT_EQ (idOf (list[18]), "lfo1T_lfo2");
    EXPECT_EQ (idOf (list[37]), "seq2_hpf");
    // getName (100) allows up to 100 characters, so the full display name is compared rather than
    // a shortened one.
    EXPECT_EQ (list[29]->getName (100), "LFO 2 > LFO 1");
    EXPECT_EQ (list[54]->getName (100), "SEQ 10 > LP freq");
}

TEST (ParameterTable, ModesAndTempoLengths)
{
    MainAudioProcessor processor;
    EXPECT_EQ (processor.hpMode->GetMode(), 2);
    EXPECT_EQ (processor.lfoShape[0]->GetMode(), 1);
    EXPECT_EQ (processor.lfoMode[0]->GetMode(), 0);
    // Allocated steps are counts of choices: 30 shapes and 17 tempo lengths, the same 17 as the
    // table checked below.
    EXPECT_EQ (processor.lfoShape[0]->GetNumberOfModeStepsAllocated(), 30);
    EXPECT_EQ (processor.lfoMode[1]->GetNumberOfModeStepsAllocated(), 17);
    EXPECT_EQ (processor.filterMode->getCurrentValueAsText(), "Butterworth");
    EXPECT_EQ (processor.seqOffsetUnit->getCurrentValueAsText(), "Bars");

    ASSERT_EQ (processor.tempoLengths.size(), 17u);
    // The lengths work out as quarter notes: 1 bar is 4.0, and 3/8 bar is 3/8 of 4, which is 1.5.
    EXPECT_EQ (processor.tempoLengths[6], 4.0f);
    EXPECT_EQ (processor.tempoLengthNames[6], "1 bar");
    EXPECT_EQ (processor.tempoLengths[9], 1.5f);
    EXPECT_EQ (processor.tempoLengthNames[9], "3/8 bar");
    EXPECT_EQ (processor.tempoLengths[15], 1.0f / 6.0f);
    EXPECT_EQ (processor.lfoMode[0]->GetModeNames(), processor.tempoLengthNames);

    processor.lfoSpeed[0]->setValueNotifyingHost (0.05f); // about 0.25 Hz: shown as a period
    EXPECT_EQ (processor.lfoSpeed[0]->getCurrentValueAsText(), "3 sec");
}
