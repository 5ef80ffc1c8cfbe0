// What a host sees of the editor's parameter writes when a user works the window: the built
// VST3 bundle loaded through JUCE's hosting, the editor in a real window, mouse and keyboard
// input made by the X server, and the host's side of every begin, perform and end recorded
// per parameter. VST3 wants each perform between a begin and an end of the same parameter;
// hosts build touch automation and undo steps from those pairs.
#include "FakeInput.h"
#include "HostEnvironment.h"
#include "HostWindow.h"
#include "HostedParameter.h"
#include "ScreenGrab.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace kestrin::test;

namespace
{
// Where the user aims, in the editor's own coordinates (its layout is fixed): the middle of
// each control.
const juce::Point<int> highpassFrequency{ 68, 130 };
const juce::Point<int> lowpassFrequency{ 195, 130 };
const juce::Point<int> highpassResonance{ 68, 280 };
const juce::Point<int> lowpassResonance{ 195, 280 };
const juce::Point<int> linkSwitch{ 129, 142 };
const juce::Point<int> ladderSwitch{ 129, 292 };
const juce::Point<int> stepsweepSwitch{ 103, 529 };
const juce::Point<int> offsetField{ 449, 98 };
const juce::Point<int> randomizeButton{ 449, 151 };
// Inside the highpass panel, away from every control: grey once the editor has painted.
const juce::Point<int> panelBackground{ 20, 60 };

constexpr int settleMs = 60;
constexpr int showTimeoutMs = 10000;

enum class Edit
{
    begin,
    perform,
    end
};

// The host's side: JUCE's VST3 hosting turns the plug-in's beginEdit, performEdit and endEdit
// into the hosted parameter's gesture and value notifications.
class EditRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit EditRecorder (juce::AudioPluginInstance& pluginToWatch)
        : plugin (pluginToWatch)
    {
        for (auto* parameter : plugin.getParameters())
            parameter->addListener (this);
    }

    ~EditRecorder() override
    {
        for (auto* parameter : plugin.getParameters())
            parameter->removeListener (this);
    }

    void Clear() { edits.clear(); }

    // The edits of each parameter in the order the host received them.
    const std::map<int, std::vector<Edit>>& Edits() const { return edits; }
    bool AnyGestureOpen() const;

private:
    void parameterValueChanged (int index, float) override { edits[index].push_back (Edit::perform); }

    void parameterGestureChanged (int index, bool starting) override
    {
        edits[index].push_back (starting ? Edit::begin : Edit::end);
    }

    juce::AudioPluginInstance& plugin;
    std::map<int, std::vector<Edit>> edits;
};

struct GestureCount
{
    int gestures = 0;
    int performs = 0;
    std::string fault; // empty while the edits pair up
};

GestureCount countGestures (const std::vector<Edit>& edits)
{
    GestureCount count;
    bool open = false;

    for (const auto edit : edits)
    {
        if (edit == Edit::begin && open)
            count.fault = "a begin inside an open gesture";
        else if (edit == Edit::perform && ! open)
            count.fault = "a perform outside a gesture";
        else if (edit == Edit::end && ! open)
            count.fault = "an end without a begin";

        if (! count.fault.empty())
            return count;

        count.gestures += edit == Edit::begin ? 1 : 0;
        count.performs += edit == Edit::perform ? 1 : 0;
        open = edit == Edit::begin || (open && edit == Edit::perform);
    }

    if (open)
        count.fault = "a gesture left open";

    return count;
}

bool EditRecorder::AnyGestureOpen() const
{
    for (const auto& [index, parameterEdits] : edits)
        if (countGestures (parameterEdits).fault == "a gesture left open")
            return true;
    return false;
}

class Session;

struct Written
{
    std::string identifier;
    int gestures; // how many the host must see; 0 where the framework may add empty ones
};

struct GestureCase
{
    const char* name;
    void (*prepare) (Session&); // not recorded
    void (*act) (Session&);
    std::vector<Written> written; // every other parameter must see nothing
};

[[maybe_unused]] void PrintTo (const GestureCase& c, std::ostream* os)
{
    *os << c.name;
}

// One plug-in with its editor open in a host window, and the user's hand on mouse and keys.
class Session
{
public:
    Session()
        : plugin (loadBuiltPlugin())
    {
        if (plugin == nullptr)
            return;

        recorder = std::make_unique<EditRecorder> (*plugin);
        editor.reset (plugin->createEditorIfNeeded());

        if (editor != nullptr)
            window = std::make_unique<HostWindow> (*editor);
    }

    ~Session()
    {
        CloseEditor();
        recorder.reset();
    }

    bool Shown()
    {
        for (int waited = 0; waited < showTimeoutMs; waited += settleMs)
        {
            Pump();

            if (const auto native = window != nullptr ? window->NativeWindow() : 0; native != 0)
            {
                const auto at = window->getLocalPoint (editor.get(), panelBackground);
                const auto pixel = GrabWindowArea (native, at.x, at.y, 1, 1);

                if (! pixel.argb.empty() && (pixel.argb[0] & 0xffffffu) != 0)
                    return true;
            }
        }

        return false;
    }

    // The host's message loop also runs the plug-in's, through the run loop it hands it.
    void Pump (int ms = settleMs) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // On a loaded machine the X server may pass events on later than one settling time: pumps
    // until every expected parameter has been written and no gesture is open any more, or the
    // time runs out.
    void SettleEdits (const std::map<int, std::string>& expected)
    {
        const auto settled = [&]
        {
            for (const auto& [index, name] : expected)
                if (recorder->Edits().count (index) == 0)
                    return false;
            return ! recorder->AnyGestureOpen();
        };

        // Events the plug-in's connection has already read wait until the connection is
        // readable again, so while a release is missing the pointer moves by a pixel and back,
        // as a user's hand would; a move with no button down writes nothing.
        for (int waited = 0; waited < showTimeoutMs && ! settled(); waited += settleMs)
        {
            if (waited > 0)
                input.MoveTo (pointer.x + (waited / settleMs) % 2, pointer.y);
            Pump();
        }
    }

    void MoveTo (juce::Point<int> inEditor)
    {
        pointer = editor->localPointToGlobal (inEditor);
        input.MoveTo (pointer.x, pointer.y);
        Pump();
    }

    void Press()
    {
        input.Press (FakeInput::leftButton);
        Pump();
    }

    void Release()
    {
        input.Release (FakeInput::leftButton);
        Pump();
    }

    void Click (juce::Point<int> at)
    {
        MoveTo (at);
        Press();
        Release();
    }

    // Both clicks sent at once, well within any double-click time however slow the machine.
    void DoubleClick (juce::Point<int> at)
    {
        MoveTo (at);

        for (int click = 0; click < 2; ++click)
        {
            input.Press (FakeInput::leftButton);
            input.Release (FakeInput::leftButton);
        }

        Pump();
    }

    void Drag (juce::Point<int> from, int upwards)
    {
        MoveTo (from);
        Press();
        for (int step = 1; step <= 4; ++step)
            MoveTo (from.translated (0, -upwards * step / 4));
        Release();
    }

    void Wheel (juce::Point<int> at)
    {
        MoveTo (at);
        input.Press (FakeInput::wheelUp);
        input.Release (FakeInput::wheelUp);
        Pump();
    }

    void SetFromHost (const char* identifier, float value)
    {
        if (auto* parameter = kestrin::host::FindParameter (*plugin, identifier))
            parameter->setValueNotifyingHost (value);

        // The value reaches the plug-in on the host's next flush, the knob on the editor's
        // next refresh.
        Pump (300);
    }

    void CloseEditor()
    {
        window.reset();
        editor.reset();
    }

    FakeInput input;
    juce::Point<int> pointer; // where the last move sent the pointer, on the screen
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<EditRecorder> recorder;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
};

void nothing (Session&) {}

void openStepsweep (Session& s)
{
    s.Click (stepsweepSwitch);
    s.Pump (200);
}

std::vector<Written> everyStep()
{
    std::vector<Written> steps;

    for (int step = 1; step <= 10; ++step)
        for (const char* row : { "_hpf", "_lpf" })
            steps.push_back ({ "seq" + std::to_string (step) + row, 1 });

    return steps;
}

const GestureCase cases[] = {
    { "drag", nothing, [] (Session& s) { s.Drag (highpassFrequency, 40); }, { { "hp_freq", 1 } } },
    { "altDrag",
      nothing,
      [] (Session& s)
      {
          s.input.PressKey (FakeInput::Key::alt);
          s.Drag (highpassResonance, 40);
          s.input.ReleaseKey (FakeInput::Key::alt);
      },
      { { "hp_reso", 1 } } },
    // The first click of the two opens and closes a drag that moves nothing.
    { "doubleClick",
      [] (Session& s) { s.SetFromHost ("lp_freq", 0.3f); },
      [] (Session& s) { s.DoubleClick (lowpassFrequency); },
      { { "lp_freq", 0 } } },
    { "ctrlClick",
      [] (Session& s) { s.SetFromHost ("lp_freq", 0.3f); },
      [] (Session& s)
      {
          s.input.PressKey (FakeInput::Key::control);
          s.Click (lowpassFrequency);
          s.input.ReleaseKey (FakeInput::Key::control);
      },
      { { "lp_freq", 1 } } },
    { "wheel", nothing, [] (Session& s) { s.Wheel (lowpassResonance); }, { { "lp_reso", 1 } } },
    { "linkPartner",
      [] (Session& s) { s.SetFromHost ("link", 1.0f); },
      [] (Session& s) { s.Drag (highpassFrequency, 40); },
      { { "hp_freq", 1 }, { "lp_freq", 1 } } },
    { "linkSwitch", nothing, [] (Session& s) { s.Click (linkSwitch); }, { { "link", 1 } } },
    { "ladderSwitch", nothing, [] (Session& s) { s.Click (ladderSwitch); }, { { "filtmode", 1 } } },
    { "randomize", openStepsweep, [] (Session& s) { s.Click (randomizeButton); }, everyStep() },
    { "offsetEntry",
      openStepsweep,
      [] (Session& s)
      {
          s.Click (offsetField);
          s.input.Type ("12\n");
          s.Pump (200);
      },
      { { "seq_offs", 1 } } },
    { "closedMidDrag",
      nothing,
      [] (Session& s)
      {
          s.MoveTo (highpassFrequency);
          s.Press();
          s.MoveTo (highpassFrequency.translated (0, -30));
          s.CloseEditor();
          s.input.Release (FakeInput::leftButton);
          s.Pump();
      },
      { { "hp_freq", 1 } } },
};

class EditorGestures : public ::testing::TestWithParam<GestureCase>
{
};

TEST_P (EditorGestures, EveryWriteIsOneChangeGesture)
{
    const auto& c = GetParam();
    Session session;

    if (! session.input.IsAvailable())
        GTEST_SKIP() << "no XTest on the display";

    ASSERT_NE (session.plugin, nullptr);
    ASSERT_NE (session.editor, nullptr);
    ASSERT_TRUE (session.Shown()) << "the editor never painted";

    std::map<int, std::string> expectedNames;
    for (const auto& written : c.written)
    {
        auto* parameter = kestrin::host::FindParameter (*session.plugin, written.identifier);
        ASSERT_NE (parameter, nullptr) << written.identifier;
        expectedNames[parameter->getParameterIndex()] = written.identifier;
    }

    c.prepare (session);
    session.recorder->Clear();
    c.act (session);
    session.SettleEdits (expectedNames);

    for (const auto& written : c.written)
    {
        auto* parameter = kestrin::host::FindParameter (*session.plugin, written.identifier);
        const auto found = session.recorder->Edits().find (parameter->getParameterIndex());
        const auto count =
            found != session.recorder->Edits().end() ? countGestures (found->second) : GestureCount{};

        EXPECT_EQ (count.fault, "") << written.identifier;
        EXPECT_GE (count.performs, 1) << written.identifier;

        if (written.gestures > 0)
            EXPECT_EQ (count.gestures, written.gestures) << written.identifier;
        else
            EXPECT_GE (count.gestures, 1) << written.identifier;
    }

    for (const auto& [index, edits] : session.recorder->Edits())
        EXPECT_TRUE (expectedNames.count (index) == 1)
            << session.plugin->getParameters()[index]->getName (100) << " was written too";
}

INSTANTIATE_TEST_SUITE_P (UserActions, EditorGestures, ::testing::ValuesIn (cases),
                          [] (const auto& test) { return std::string (test.param.name); });
} // namespace
