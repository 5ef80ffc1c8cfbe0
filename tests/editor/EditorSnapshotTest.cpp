/*
 * Each case here prepares the processor, opens an editor, optionally plays noise through it,
 * refreshes it and snapshots it at scale 1. The snapshot is then compared with a reference PNG
 * from the docs directory. A reference that is missing fails the test at once. If the sizes match,
 * the snapshot passes when MeanDifference is below 2.0. The final test checks that this threshold
 * does catch a visible change: two grey images are made, one with a darker 30 px strip, and their
 * MeanDifference has to exceed 2.0.
 */
#include "EditorFixture.h"

#include "ImageDifference.h"
#include "tools/render-editor/EditorPlayback.h"

#include <functional>

namespace
{
using kestrin::test::MeanDifference;

// Test name, reference file name, and the parameter setup applied before the editor opens.
struct SnapshotCase
{
    const char* name;
    const char* reference;
    std::function<void (MainAudioProcessor&)> prepare;
    // Seconds of noise played with the editor open, as the render tool's --play --noise.
    double noiseSeconds = 0.0;
};

class EditorSnapshot : public EditorFixture, public ::testing::WithParamInterface<SnapshotCase>
{
};

// The references are the README's pictures, rendered by tools/render-editor with the same
// settings (see tools/render-editor/render-readme-pictures.sh).
TEST_P (EditorSnapshot, MatchesTheReadmePicture)
{
    const auto& c = GetParam();
    const auto file = juce::File (KESTRIN_DOCS_DIR).getChildFile (c.reference);
    const auto reference = juce::ImageFileFormat::loadFrom (file);
    // A reference that cannot be loaded fails here, so a snapshot is never compared against an
    // empty image.
    ASSERT_TRUE (reference.isValid()) << file.getFullPathName();

    // The setup runs before the editor opens, so the editor is built from these settings and the
    // zoom.
    c.prepare (processor);
    auto& e = openEditor();
    if (c.noiseSeconds > 0.0)
        kestrin::playback::Play (processor, e, c.noiseSeconds, true);
    // The refresh pulls the latest processor state into the controls before the picture is taken.
    e.RefreshTick();
    const auto snapshot = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);

    // Images of different sizes are not compared at all.
    ASSERT_EQ (snapshot.getBounds(), reference.getBounds());
    EXPECT_LT (MeanDifference (snapshot, reference), 2.0);
}

INSTANTIATE_TEST_SUITE_P (
    Widths, EditorSnapshot,
    ::testing::Values (SnapshotCase{ "narrow", "editor-narrow.png", [] (MainAudioProcessor&) {} },
                       SnapshotCase{ "withLfos", "editor-lfo.png",
                                     [] (MainAudioProcessor& p)
                                     {
                                         p.lfoToHpFreq[0]->setValueNotifyingHost (0.8f);
                                         p.lfoToLpReso[1]->setValueNotifyingHost (0.3f);
                                         p.lfoShape[0]->setValueNotifyingHost (0.0f);
                                     } },
                       SnapshotCase{ "zoomed", "editor-zoom-200.png",
                                     [] (MainAudioProcessor& p) { p.editorSettings.SetZoomPercent (200); } },
                       SnapshotCase{ "response", "editor-response.png",
                                     [] (MainAudioProcessor& p)
                                     {
                                         p.editorSettings.SetResponseOpen (true);
                                         p.lfoToHpFreq[0]->setValueNotifyingHost (0.7f);
                                         p.lfoToLpFreq[0]->setValueNotifyingHost (0.3f);
                                         p.hpReso->setValueNotifyingHost (0.6f);
                                         p.lpReso->setValueNotifyingHost (0.7f);
                                         // The response case also plays 1 s of noise, so the
                                         // spectrum has something to show.
                                         p.hpMode->setValueNotifyingHost (0.3333f);
                                     },
                                     1.0 }),
    [] (const auto& test) { return std::string (test.param.name); });

TEST (EditorSnapshotDifference, FindsAMovedPanel)
{
    // The image is created cleared and copied before either one is painted; each is then filled
    // separately.
    juce::Image a (juce::Image::RGB, 100, 100, true);
    auto b = a.createCopy();
    juce::Graphics (a).fillAll (juce::Colour (0xff404040));
    juce::Graphics gb (b);
    gb.fillAll (juce::Colour (0xff404040));
    gb.setColour (juce::Colour (0xff303030));
    // A darker strip 30 px wide down the left side of b, covering 30% of its area.
    gb.fillRect (0, 0, 30, 100);

    // The threshold is the same 2.0 as in the snapshot test, so a change this size would make a
    // snapshot fail.
    EXPECT_GT (MeanDifference (a, b), 2.0);
}
} // namespace
