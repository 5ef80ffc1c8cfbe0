/*
 * Exercises the editor's response view against a processor prepared at 48 kHz in 512-sample
 * blocks. Each test sets parameters or the remembered editor settings before openEditor. It then
 * feeds audio through processBlock with runAudio and calls RefreshTick, so the editor takes up the
 * processor's state before anything is checked. HostLog is registered as a processor listener
 * around a mouse action and records begin, set and end notifications by parameter ID, so tests can
 * check that handle edits stay inside change gestures. The repaint tests compare pictures painted
 * only inside each refresh region with a whole repaint.
 */
#include "EditorFixture.h"
#include "ImageDifference.h"

#include <cmath>
#include <vector>

// The Response view as a user meets it: the toggle among the side-area toggles, the handles
// that move the filters through change gestures, and the live curve and spectrum.

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// What the host hears of the editor's parameter writes, in order.
struct HostLog : juce::AudioProcessorListener
{
    // Each entry is the kind, a space, then the parameter ID, such as "begin hp_freq";
    // everySetInsideAGesture splits on that space.
    std::vector<juce::String> events;

    static juce::String idOf (juce::AudioProcessor* p, int index)
    {
        // Turns the listener's parameter index into its ID, so the log reads by identifier rather
        // than by position.
        return dynamic_cast<juce::AudioProcessorParameterWithID*> (p->getParameters()[index])->paramID;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float) override
    {
        // The new value is dropped; the tests only care which parameter was written and in what
        // order.
        events.push_back ("set " + idOf (p, index));
    }
    // Must be overridden because JUCE declares it pure virtual; processor-wide changes are not
    // part of the log.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index) override
    {
        events.push_back ("begin " + idOf (p, index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int index) override
    {
        events.push_back ("end " + idOf (p, index));
    }

    // Every set of a parameter lies inside a gesture of that parameter.
    bool everySetInsideAGesture() const
    {
        // Tracks whether each ID's gesture is open; operator[] inserts false for an ID never
        // begun, so a set with no earlier begin fails. Example: begin, set, end of hp_freq passes,
        // while a lone "set lp_freq" returns false.
        std::map<juce::String, bool> open;
        for (const auto& event : events)
        {
            const auto id = event.fromFirstOccurrenceOf (" ", false, false);
            if (event.startsWith ("begin"))
                open[id] = true;
            else if (event.startsWith ("end"))
                open[id] = false;
            else if (! open[id])
                return false;
        }
        // A gesture still open when the log ends fails as well.
        for (const auto& [id, isOpen] : open)
            if (isOpen)
                return false;
        return true;
    }

    bool contains (const juce::String& event) const
    {
        // Matches the whole event text exactly, kind and ID together.
        return std::find (events.begin(), events.end(), event) != events.end();
    }
};

// Pixels that differ by more than rounding between two pictures of the same size.
int countDifferingPixels (const juce::Image& a, const juce::Image& b)
{
    return kestrin::test::CountDifferingPixels (a, b, 12);
}

class ResponseViewTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // Both calls run before any test opens the editor or processes audio, so every block sees
        // the same rate and size.
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    void runAudio (int blocks, const std::function<float (int)>& signal)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            // signal gets the running sample index, so a waveform continues across block
            // boundaries: the first sample of block 2 gets index 1024.
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (0, i, signal (b * blockSize + i));
            // The right channel copies the left each block, so both channels carry the same
            // signal.
            buffer.copyFrom (1, 0, buffer, 0, 0, blockSize);
            processor.processBlock (buffer, midi);
        }
    }

    static juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position, int clicks = 1)
    {
        // Always the left button; clicks lets a double click carry a count of 2.
        return mouseEventOn (target, position, juce::ModifierKeys::leftButtonModifier, clicks);
    }

    void drag (ResponseView& view, juce::Point<float> from, juce::Point<float> to)
    {
        // Down, a move to the midpoint, a move to the target, then up: the view sees two drag
        // steps and a release, so any gesture it opened is closed by the end.
        view.mouseDown (mouseAt (view, from));
        view.mouseDrag (mouseAt (view, (from + to) / 2.0f));
        view.mouseDrag (mouseAt (view, to));
        view.mouseUp (mouseAt (view, to));
    }
};

TEST_F (ResponseViewTest, IsOneOfThreeExclusiveSideAreas)
{
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), MainAudioProcessorEditor::narrowWidth);

    // Opening the response view widens the window and makes the processor want both the curve and
    // the spectrum data.
    click (e.responseButton);
    EXPECT_TRUE (e.responseView.isVisible());
    EXPECT_EQ (e.getWidth(), MainAudioProcessorEditor::wideWidth);
    EXPECT_TRUE (processor.chainDisplay.IsWanted());
    EXPECT_TRUE (processor.spectrumTap.IsWanted());

    click (e.showLfosButton);
    // The response view is replaced by the LFO panels, and its toggle is checked after a
    // RefreshTick.
    e.RefreshTick();
    EXPECT_FALSE (e.responseView.isVisible());
    EXPECT_FALSE (e.responseButton.getToggleState());
    EXPECT_TRUE (e.lfoPanel[0].isVisible());
    // Hidden, the view no longer costs the audio thread anything.
    EXPECT_FALSE (processor.chainDisplay.IsWanted());
    EXPECT_FALSE (processor.spectrumTap.IsWanted());

    // Reopens the response view; the step button then takes its place the same way.
    click (e.responseButton);
    click (e.stepsweepButton);
    e.RefreshTick();
    EXPECT_FALSE (e.responseView.isVisible());
    EXPECT_TRUE (e.stepsweepPanel[0].isVisible());

    // Turning the step button off leaves no side area and the narrow width.
    click (e.stepsweepButton);
    EXPECT_EQ (e.getWidth(), MainAudioProcessorEditor::narrowWidth);
}

TEST_F (ResponseViewTest, OpensAgainWhereTheUserLeftItOpen)
{
    // An LFO in use would otherwise choose the LFO panels.
    processor.lfoToHpFreq[0]->setValueNotifyingHost (0.8f);

    // The first editor opens the response view and is destroyed; the processor keeps the choice,
    // so the second opens straight into it although an LFO is routed.
    click (openEditor().responseButton);
    editor.reset();

    auto& e = openEditor();
    EXPECT_TRUE (e.responseView.isVisible());
    EXPECT_FALSE (e.lfoPanel[0].isVisible());
    EXPECT_EQ (e.getWidth(), MainAudioProcessorEditor::wideWidth);

    // Closing the view clears the remembered choice, so the next editor falls back to the LFO
    // panels that the routed LFO selects.
    click (e.responseButton);
    editor.reset();
    EXPECT_TRUE (openEditor().lfoPanel[0].isVisible());
}

TEST_F (ResponseViewTest, HandleMovesFrequencyAndResonanceInOneGestureEach)
{
    processor.editorSettings.SetResponseOpen (true);
    auto& e = openEditor();
    auto& view = e.responseView;
    HostLog log;
    processor.addListener (&log);

    const auto plot = view.GetPlotArea();
    // The target x is 1 kHz; its y is a quarter of the plot height below the top.
    const auto target =
        juce::Point<float> (view.XForFrequency (1000.0), plot.getY() + 0.25f * plot.getHeight());
    drag (view, view.GetHandlePosition (ResponseView::highpassSide), target);
    processor.removeListener (&log);

    // Frequency is normalised as log(f / 20) / log(1000), so 1 kHz gives log 50 / log 1000 ≈
    // 0.566. Resonance grows upwards, so a quarter down from the top is 0.75.
    EXPECT_NEAR (processor.hpFreq->get(), std::log (1000.0 / 20.0) / std::log (1000.0), 0.002);
    EXPECT_NEAR (processor.hpReso->get(), 0.75f, 0.002f);
    // The frequency gesture opens before any write reaches the host.
    EXPECT_EQ (log.events.front(), "begin hp_freq");
    EXPECT_TRUE (log.contains ("begin hp_reso"));
    EXPECT_TRUE (log.everySetInsideAGesture());
    // With the link off, moving the highpass handle writes nothing to the lowpass.
    EXPECT_FALSE (log.contains ("set lp_freq"));

    // The knobs follow at the next tick.
    e.RefreshTick();
    EXPECT_NEAR (e.highpassFrequencyKnob.getValue(), processor.hpFreq->get(), 1.0e-6);
}

TEST_F (ResponseViewTest, LinkMovesThePartnerAtTheDistanceTheKnobsHad)
{
    processor.editorSettings.SetResponseOpen (true);
    // The two frequencies start 0.5 apart with the link on.
    processor.hpFreq->setValueNotifyingHost (0.2f);
    processor.lpFreq->setValueNotifyingHost (0.7f);
    processor.linkFrequencies->setValueNotifyingHost (1.0f);
    auto& e = openEditor();
    auto& view = e.responseView;
    HostLog log;
    processor.addListener (&log);

    const auto plot = view.GetPlotArea();
    const auto from = view.GetHandlePosition (ResponseView::lowpassSide);
    drag (view, from, { plot.getX() + 0.6f * plot.getWidth(), from.y });
    processor.removeListener (&log);

    // The lowpass x maps linearly across the plot width, so 0.6 of the width gives 0.6; the
    // highpass keeps the distance of 0.5 and lands at 0.6 − 0.5 = 0.1.
    EXPECT_NEAR (processor.lpFreq->get(), 0.6f, 0.002f);
    EXPECT_NEAR (processor.hpFreq->get(), 0.1f, 0.002f);
    // The partner moves inside its own gesture.
    EXPECT_TRUE (log.contains ("begin hp_freq"));
    EXPECT_TRUE (log.everySetInsideAGesture());
}

TEST_F (ResponseViewTest, DoubleClickResetsTheHandlesFilter)
{
    processor.editorSettings.SetResponseOpen (true);
    processor.lpFreq->setValueNotifyingHost (0.4f);
    processor.lpReso->setValueNotifyingHost (0.9f);
    auto& view = openEditor().responseView;
    HostLog log;
    processor.addListener (&log);

    view.mouseDoubleClick (mouseAt (view, view.GetHandlePosition (ResponseView::lowpassSide), 2));
    processor.removeListener (&log);

    EXPECT_EQ (processor.lpFreq->get(), processor.lpFreq->GetDefaultVal());
    EXPECT_EQ (processor.lpReso->get(), processor.lpReso->GetDefaultVal());
    EXPECT_TRUE (log.everySetInsideAGesture());
    // A non-empty log shows the reset reached the host as writes.
    EXPECT_FALSE (log.events.empty());
}

TEST_F (ResponseViewTest, CurveAndSpectrumFollowTheAudio)
{
    processor.editorSettings.SetResponseOpen (true);
    // A 24 dB highpass at 1 kHz; the lowpass stays open.
    processor.hpMode->setValueNotifyingHost (3.0f / 9.0f);
    // With the mapping above, 20 · 1000^(log 50 / log 1000) = 20 · 50 = 1 kHz.
    processor.hpFreq->setValueNotifyingHost ((float) (std::log (50.0) / std::log (1000.0)));
    auto& e = openEditor();

    // A full-scale 4.5 kHz sine, on an FFT bin,, well above the highpass.
    runAudio (100, [] (int i)
              { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 4500.0 * i / rate); });
    // The tick pulls in the filter curve and the spectrum the audio left behind.
    e.RefreshTick();

    const auto& response = e.responseView.GetResponse();
    const auto& hz = response.GetFrequencies();
    // Picks the curve point whose grid frequency lies nearest the one asked for, since the grid
    // need not hold 1 kHz or 100 Hz exactly.
    const auto at = [&] (double frequency)
    {
        const auto nearest = std::min_element (
            hz.begin(), hz.end(),
            [frequency] (double a, double b) { return std::abs (a - frequency) < std::abs (b - frequency); });
        return response.GetSumDb()[(size_t) (nearest - hz.begin())];
    };
    EXPECT_NEAR (at (1000.0), -3.0, 0.2);
    // 100 Hz lies log2(10) ≈ 3.3 octaves below the cutoff; at 24 dB per octave that is about 80 dB
    // down.
    EXPECT_NEAR (at (100.0), -80.0, 1.0);
    EXPECT_NEAR (at (10000.0), 0.0, 0.05);

    // A full-scale sine reads near 0 dB at its own frequency, while 400 Hz, which carries no
    // signal, stays below -60 dB.
    EXPECT_NEAR (e.responseView.GetSpectrum().GetLevelDb (4500.0), 0.0, 0.5);
    EXPECT_LT (e.responseView.GetSpectrum().GetLevelDb (400.0), -60.0);
}

TEST_F (ResponseViewTest, KnobsMarkTheModulatedValueOnlyWhileModulationIsRouted)
{
    auto& e = openEditor();
    runAudio (20, [] (int) { return 0.0f; });
    e.RefreshTick();
    // Silence with nothing routed leaves the knob unmarked.
    EXPECT_FALSE (e.highpassFrequencyKnob.GetModulatedValue().has_value());

    // Routes LFO 0 to the highpass frequency; after more audio the mark shows the glided value the
    // processor currently uses.
    processor.lfoToHpFreq[0]->setValueNotifyingHost (1.0f);
    runAudio (20, [] (int) { return 0.0f; });
    e.RefreshTick();

    const auto marked = e.highpassFrequencyKnob.GetModulatedValue();
    ASSERT_TRUE (marked.has_value());
    EXPECT_NEAR (*marked, processor.glides.Current (ControlGlides::hpFrequency), 0.01f);
    // Nothing is routed to the lowpass frequency or the highpass resonance, so they stay unmarked.
    EXPECT_FALSE (e.lowpassFrequencyKnob.GetModulatedValue().has_value());
    EXPECT_FALSE (e.highpassResonanceKnob.GetModulatedValue().has_value());
}
} // namespace

// A refresh repaints only where the curves, the spectrum and the handles were or now are; a
// window that repaints just that must end up showing what a whole repaint shows, at every
// zoom, while modulation sweeps both filters and noise moves the spectrum.
TEST_F (ResponseViewTest, RepaintingWhatEachRefreshMarksLeavesNoTrace)
{
    // LFO 0 sweeps both filter frequencies and the lowpass resonance gives the curve a peak, so
    // the curves move each frame.
    processor.lfoSpeed[0]->setValueNotifyingHost (0.8f);
    processor.lfoToHpFreq[0]->setValueNotifyingHost (0.8f);
    processor.lfoToLpFreq[0]->setValueNotifyingHost (0.25f);
    processor.lpReso->setValueNotifyingHost (0.7f);
    processor.editorSettings.SetResponseOpen (true);
    auto& e = openEditor();
    auto& view = e.responseView;
    // A fixed seed makes the noise, and so every frame, the same on each run.
    juce::Random random (7);

    for (const int zoom : { 100, 125, 200 })
    {
        e.SetZoomPercent (zoom);
        const auto scale = (float) zoom / 100.0f;
        // The image covers the view's area as the editor sees it; the scale transform in paintView
        // draws the view at the zoom so that it fills that area.
        const auto area = e.getLocalArea (&view, view.getLocalBounds());
        // Without a region it paints the whole view. With one, clipping leaves every pixel outside
        // the region as earlier frames left it, as a window does when it repaints only what a
        // refresh marked.
        const auto paintView = [&] (juce::Image& image, const juce::RectangleList<int>* region)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            if (region != nullptr)
                g.reduceClipRegion (*region);
            view.paintEntireComponent (g, true);
        };

        juce::Image window (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        e.RefreshTick();
        paintView (window, nullptr);
        // Kept to show at the end that something moved.
        const auto first = window.createCopy();
        bool partial = false;

        for (int frame = 0; frame < 40; ++frame)
        {
            // Each frame runs three blocks of noise in -0.25..0.25.
            runAudio (3, [&] (int) { return 0.5f * random.nextFloat() - 0.25f; });
            e.RefreshTick();
            // Becomes true once a refresh marks less than the whole refresh area, showing that
            // refreshes can be partial.
            partial = partial || view.GetLastRefreshRegion().getBounds() != view.GetRefreshArea();
            paintView (window, &view.GetLastRefreshRegion());
        }

        juce::Image whole (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        paintView (whole, nullptr);

        EXPECT_TRUE (partial) << zoom << " %: every refresh repainted the whole plot";
        EXPECT_GT (countDifferingPixels (first, whole), 200) << zoom << " %: nothing moved";
        // Zero differing pixels means the accumulated partial repaints match a whole repaint.
        EXPECT_EQ (countDifferingPixels (window, whole), 0) << zoom << " %: pixels left from earlier frames";
    }
}

// Left open on a settled filter and silence, the view repaints nothing; the next sound does.
TEST_F (ResponseViewTest, RepaintsNothingWhileNothingMoves)
{
    processor.editorSettings.SetResponseOpen (true);
    auto& e = openEditor();
    // 40 ticks of 8 blocks are 163,840 samples, about 3.4 s at 48 kHz, for the display to settle
    // on silence.
    for (int tick = 0; tick < 40; ++tick)
    {
        runAudio (8, [] (int) { return 0.0f; });
        e.RefreshTick();
        e.responseView.createComponentSnapshot (e.responseView.getLocalBounds()); // as a window paints
    }
    EXPECT_TRUE (e.responseView.GetLastRefreshRegion().isEmpty());

    // sin(0.05·i) is about 0.05 · 48000 / 2π ≈ 382 Hz, so the spectrum changes and the refresh
    // must mark something.
    runAudio (8, [] (int i) { return (float) std::sin (0.05 * i); });
    e.RefreshTick();
    EXPECT_FALSE (e.responseView.GetLastRefreshRegion().isEmpty());
}
