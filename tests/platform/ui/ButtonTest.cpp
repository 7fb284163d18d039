/*
 * Presses buttons through the engine's input path and reads the counters that their listeners
 * raise. A test queues pointer events or plays a trace, ticks the engine, and compares the counts.
 * The fixture supplies a canvas, and its helper places buttons on it by pixel rectangle, so what
 * lies under a point can be worked out by hand. The last tests read onClick bindings from JSON
 * through the registered field reader, then press the button or compare the load errors.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

using namespace eng;

namespace {

// A component with operations for buttons to call.
struct ClickTarget : Component {
    int pings = 0;
    std::vector<std::string> said;
    void Ping() { ++pings; }
    void Say(const std::string& s) { said.push_back(s); }
    // The strings given here are what a binding's "method" is matched against; "Pong" is refused
    // further down because it is not among them.
    static void Describe(Fields<ClickTarget>& f) {
        f.Method("Ping", &ClickTarget::Ping).Method("Say", &ClickTarget::Say);
    }
};

// Adds nothing of its own, so a binding that names the base's registered type can be tried against
// an object that holds only a derived component.
struct DerivedTarget : ClickTarget {};

class ButtonTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Bindings name the component by this registered string, not by the C++ type name, so it
        // must be registered before any binding is read.
        RegisterComponent<ClickTarget>("UITestClickTarget");
        canvas_ = Engine::Get().CreateObject("Canvas");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The echo setting belongs to the log and not to this fixture, so it is switched on here
        // for whichever test runs next.
        Log::SetEcho(true);
        EngineFixture::TearDown();
    }

    // A button covering [x0, x1] x [y0, y1] pixels on the 1080 x 1920 canvas.
    Button* MakeButton(const std::string& name, float x0, float y0, float x1, float y1,
                       int* counter, GameObject* parent = nullptr) {
        // Without a parent the button goes straight under the shared canvas. Creation order
        // matters there: a sibling made later lies on top.
        GameObject* go =
            Engine::Get().CreateObject(name, &(parent ? parent : canvas_)->transform());
        UIRect* r = go->AddComponent<UIRect>();
        // With both anchors and the pivot at the lower-left corner, anchoredPosition is the
        // button's lower-left pixel and sizeDelta its full size: (100, 100, 300, 300) gives
        // position (100, 100) and size 200 x 200.
        r->anchorMin = r->anchorMax = {0, 0};
        r->pivot = {0, 0};
        r->anchoredPosition = {x0, y0};
        r->sizeDelta = {x1 - x0, y1 - y0};
        // The image is what the pointer hits; without an element that takes presses, the button
        // would have no area to tap.
        go->AddComponent<Image>();
        Button* b = go->AddComponent<Button>();
        // The listener keeps the bare pointer, so the counter must live for as long as the button
        // can still be pressed.
        b->AddListener([counter] { ++*counter; });
        return b;
    }
    // Press and release are queued in separate frames, so one call advances the engine by two
    // ticks. Points are pixels measured from the lower-left corner.
    static void Tap(glm::vec2 down, glm::vec2 up) {
        Input::QueuePointerDown(down);
        Engine::Get().Tick(1.0f / 60);
        Input::QueuePointerUp(up);
        Engine::Get().Tick(1.0f / 60);
    }
    GameObject* canvas_ = nullptr;
};

TEST_F(ButtonTest, PointerPressesTheTopmostActiveInteractableButton) {
    struct Case {
        const char* label;
        bool topActive, topInteractable, topImageTakesPresses;
        glm::vec2 down, up;
        int wantBottom, wantTop;
    };
    // Bottom covers 0 to 200 and Top 100 to 300 on both axes, so (150, 150) lies on both, (50, 50)
    // on Bottom only and (900, 900) on neither. An inactive Top lets the press through to Bottom,
    // while a non-interactable one still takes it, so neither counter moves. A click also needs
    // the release to land on the button that was pressed.
    const Case cases[] = {
        {"top wins", true, true, true, {150, 150}, {160, 160}, 0, 1},
        {"only the bottom is under the pointer", true, true, true, {50, 50}, {60, 60}, 1, 0},
        {"inactive top is skipped", false, true, true, {150, 150}, {150, 150}, 1, 0},
        {"non-interactable top takes the press and calls nothing",
         true,
         false,
         true,
         {150, 150},
         {150, 150},
         0,
         0},
        {"released off the button", true, true, true, {150, 150}, {900, 900}, 0, 0},
        {"released on another button", true, true, true, {150, 150}, {50, 50}, 0, 0},
        {"nothing under the pointer", true, true, true, {900, 900}, {900, 900}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Running the set-up again points canvas_ at a new canvas, so this row's two buttons do
        // not share a parent with those of the row before.
        SetUp();
        int bottom = 0, top = 0;
        MakeButton("Bottom", 0, 0, 200, 200, &bottom);
        Button* t = MakeButton("Top", 100, 100, 300, 300, &top);
        t->gameObject().SetActive(c.topActive);
        t->interactable = c.topInteractable;
        Tap(c.down, c.up);
        EXPECT_EQ(bottom, c.wantBottom);
        EXPECT_EQ(top, c.wantTop);
    }
}

TEST_F(ButtonTest, ReportsWhetherThePressWasTakenByAControl) {
    int n = 0;
    MakeButton("B", 0, 0, 200, 200, &n);
    struct Step {
        bool queueDown, queueUp;
        glm::vec2 at;
        // In these steps the first is true just in the frame of the press, the second from the
        // press up to and including the frame of the release.
        bool over, began;
    };
    // Each row is one frame and carries on from the state the previous row left, so the order of
    // the rows matters.
    const Step steps[] = {
        {true, false, {100, 100}, true, true},    // press on the button
        {false, false, {100, 100}, false, true},  // held: only the press frame reports it
        {false, true, {100, 100}, false, true},   // released this frame
        {false, false, {100, 100}, false, false},
        {true, false, {700, 700}, false, false},  // press on the empty screen
        {false, true, {700, 700}, false, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        if (steps[i].queueDown) Input::QueuePointerDown(steps[i].at);
        if (steps[i].queueUp) Input::QueuePointerUp(steps[i].at);
        Engine::Get().Tick(1.0f / 60);
        EXPECT_EQ(UI::PointerOverControl(), steps[i].over);
        EXPECT_EQ(UI::PressBeganOnControl(), steps[i].began);
    }
    // The press on the button clicks once; the later one at (700, 700) adds nothing.
    EXPECT_EQ(n, 1);
}

TEST_F(ButtonTest, PressesReachTheButtonThroughChildrenAndAreBlockedByPanelsAbove) {
    int n = 0;
    Button* b = MakeButton("B", 0, 0, 200, 200, &n);
    GameObject* label = Engine::Get().CreateObject("Label", &b->transform());
    UIRect* lr = label->AddComponent<UIRect>();
    // Anchors on the parent's opposite corners with a zero sizeDelta stretch the label over the
    // whole button.
    lr->anchorMin = {0, 0};
    lr->anchorMax = {1, 1};
    lr->sizeDelta = {0, 0};
    // As a raycast target the label is hit before the button's own image, so the press has to
    // climb from the label to its parent to reach the button.
    label->AddComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(UI::ElementAt({100, 100}), label);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(n, 1);

    // A panel drawn later covers the button: its image takes the press.
    GameObject* panel = Engine::Get().CreateObject("Panel", &canvas_->transform());
    UIRect* pr = panel->AddComponent<UIRect>();
    pr->anchorMin = {0, 0};
    pr->anchorMax = {1, 1};
    pr->sizeDelta = {0, 0};
    Image* pi = panel->AddComponent<Image>();
    pi->color = {0, 0, 0, 0};  // invisible still blocks
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(n, 1);
    // A press stopped by the panel is ordinary behaviour and leaves nothing in the log.
    EXPECT_TRUE(Log::Entries().empty());
    // Once the image stops being a target, the same tap falls through to the label and the button
    // beneath it.
    pi->raycastTarget = false;
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(n, 2);

    // A canvas with a higher sort order is on top of this one, whatever the creation order.
    canvas_->GetComponent<Canvas>()->sortOrder = 5;
    GameObject* other = Engine::Get().CreateObject("Other");
    other->AddComponent<Canvas>();
    int m = 0;
    // This button covers the same pixels and was made last, yet its canvas keeps the default sort
    // order, so the tap still raises n to 3 and leaves m at 0.
    MakeButton("Under", 0, 0, 200, 200, &m, other);
    Tap({100, 100}, {100, 100});
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 0);
}

TEST_F(ButtonTest, TracePressesControlsByName) {
    int a = 0, b = 0;
    // Both buttons cover the same small square, so only the name in the trace can tell them apart.
    MakeButton("Replay", 0, 0, 10, 10, &a);
    Button* hidden = MakeButton("Hidden", 0, 0, 10, 10, &b);
    hidden->gameObject().SetActive(false);
    // The number that opens each trace line is the frame it acts in, counted from 1.
    auto r = InputTrace::Parse("2 press Replay\n3 press Hidden\n4 press Nobody\n5 press Replay\n");
    ASSERT_TRUE(r.trace);
    Input::PlayTrace(r.trace);
    // Frames 2 and 5 press Replay; the presses of the inactive and the unknown name in frames 3
    // and 4 change no counter and leave a warning each.
    const int wantA[] = {0, 1, 1, 1, 2};
    for (int f = 0; f < 5; ++f) {
        Engine::Get().Tick(1.0f / 60);
        EXPECT_EQ(a, wantA[f]) << "frame " << f + 1;
    }
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"Hidden\""));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"Nobody\""));
}

TEST_F(ButtonTest, TracePointerTapsPressWhatLiesUnderThem) {
    int start = 0;
    MakeButton("Start", 0, 0, 1080, 960, &start);  // the lower half of the screen
    // Trace positions are fractions of the screen: on 1080 x 1920, "0.5 0.25" is pixel (540, 480),
    // inside the button, and "0.5 0.75" is (540, 1440), above it.
    auto r = InputTrace::Parse(
        "2 down 0.5 0.25\n3 move 0.6 0.3\n4 up 0.6 0.3\n6 down 0.5 0.75\n7 up 0.5 0.75\n");
    ASSERT_TRUE(r.trace);
    Input::PlayTrace(r.trace);
    // The click comes with the release in frame 4, since the move to (648, 576) stays on the
    // button. The second tap misses, so the count remains 1.
    const int want[] = {0, 0, 0, 1, 1, 1, 1};
    const bool over[] = {false, true, false, false, false, false, false};
    for (int f = 0; f < 7; ++f) {
        Engine::Get().Tick(1.0f / 60);
        EXPECT_EQ(start, want[f]) << "frame " << f + 1;
        EXPECT_EQ(UI::PointerOverControl(), over[f]) << "frame " << f + 1;
    }
}

// Reads a button's onClick from JSON as the asset loader does, with `root` as the tree.
bool LoadOnClick(Button* b, const std::string& json, GameObject* root, LoadContext& ctx) {
    const ComponentType* type = Registry::Get().Find("Button");
    const FieldInfo* field = type ? type->FindField("onClick") : nullptr;
    // An unregistered type or field ends as a failed load instead of a null dereference.
    if (!field) return false;
    const bool read = field->read(b, Json::parse(json), ctx);
    // The reader runs before the context has any roots, so object paths can only be looked up
    // afterwards in ResolveFixups. Roots must therefore be set between the two calls, and errors
    // from both stages count in the result.
    ctx.roots = {root};
    ctx.ResolveFixups();
    return read && ctx.ok();
}

TEST_F(ButtonTest, BoundOperationsAreResolvedAndCalledThroughTheRegistry) {
    // Bindings find this object by the path "Managers", taken from the canvas that is passed as
    // the root.
    GameObject* managers = Engine::Get().CreateObject("Managers", &canvas_->transform());
    managers->AddComponent<UIRect>();
    auto* target = managers->AddComponent<DerivedTarget>();  // matches by type, derived ones too
    int n = 0;
    Button* b = MakeButton("B", 0, 0, 100, 100, &n);
    LoadContext ctx("scene.json");
    ASSERT_TRUE(LoadOnClick(
        b,
        R"([{"object": "Managers", "component": "UITestClickTarget", "method": "Say", "arg": "hi"},
                                {"object": "Managers", "component": "UITestClickTarget", "method": "Ping"}])",
        canvas_, ctx))
        << (ctx.errors().empty() ? "" : ctx.errors().front());
    Tap({50, 50}, {50, 50});
    // One tap runs both bindings and the plain listener. This check must stop the test on failure,
    // because the next line indexes the list.
    ASSERT_EQ(target->said.size(), 1u);
    EXPECT_EQ(target->said[0], "hi");
    EXPECT_EQ(target->pings, 1);
    EXPECT_EQ(n, 1);

    // A single binding object works too.
    LoadContext one("scene.json");
    // Loading again replaces the earlier bindings: had they been kept, the next press would ping
    // twice and give 3 instead of 2.
    ASSERT_TRUE(LoadOnClick(
        b, R"({"object": "Managers", "component": "UITestClickTarget", "method": "Ping"})", canvas_,
        one));
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(target->pings, 2);

    // The target gone: logged, nothing else breaks.
    Engine::Get().DestroyImmediate(managers);
    EXPECT_TRUE(b->Press());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "is gone"));
}

TEST_F(ButtonTest, BadBindingsAreLoadErrors) {
    GameObject* managers = Engine::Get().CreateObject("Managers", &canvas_->transform());
    managers->AddComponent<ClickTarget>();
    // An object that exists but lacks the component, which keeps that error apart from the one for
    // a path that leads nowhere.
    Engine::Get().CreateObject("Empty", &canvas_->transform());
    int n = 0;
    Button* b = MakeButton("B", 0, 0, 100, 100, &n);
    struct Case {
        const char* json;
        const char* error;
    };
    // The expected texts are searched for inside the error. Those with a leading slash name the
    // faulty field; a missing "object" or a value of the wrong kind is reported on the binding
    // itself.
    const Case cases[] = {
        {R"({"object": "Managers", "component": "NoSuchType", "method": "Ping"})",
         "/component: unknown component type \"NoSuchType\""},
        {R"({"object": "Managers", "component": "UITestClickTarget", "method": "Pong"})",
         "/method: component type \"UITestClickTarget\" has no operation \"Pong\""},
        {R"({"component": "UITestClickTarget", "method": "Ping"})", ": missing \"object\""},
        {R"({"object": "Managers", "component": "UITestClickTarget", "method": "Ping", "args": "x"})",
         "/args: unknown field"},
        {R"({"object": "Managers", "component": "UITestClickTarget", "method": 3})",
         "/method: expected a string"},
        {R"({"object": "Nowhere", "component": "UITestClickTarget", "method": "Ping"})",
         "/object: no object at path \"Nowhere\""},
        {R"({"object": "Empty", "component": "UITestClickTarget", "method": "Ping"})",
         "/object: object \"Empty\" has no UITestClickTarget component"},
        {R"("Managers.Ping")", "expected a binding object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new context for each row keeps earlier errors out of the count below.
        LoadContext ctx("ui.json");
        EXPECT_FALSE(LoadOnClick(b, c.json, canvas_, ctx));
        // One mistake must give exactly one error: an unknown component type, for example, must
        // not also bring a complaint about its method.
        ASSERT_EQ(ctx.errors().size(), 1u);
        EXPECT_NE(ctx.errors()[0].find(c.error), std::string::npos) << ctx.errors()[0];
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message opens with the file name.
        EXPECT_EQ(ctx.errors()[0].rfind("ui.json: ", 0), 0u);
    }
}

}  // namespace
