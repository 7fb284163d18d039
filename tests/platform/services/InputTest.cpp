/*
 * Feeds the input state from parsed traces and from queued events, then checks what each frame
 * reports. Trace text parses into either a trace or a list of errors, and a good trace is handed
 * to PlayTrace. Nothing changes until the engine ticks: each tick samples one frame, taking the
 * trace events of that frame and whatever was queued since the last one. Trace coordinates are
 * fractions of the screen, while queued positions are pixels. The screen size is static state, so
 * the fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/services/InputTrace.h"

using namespace eng;

namespace {

class InputTest : public EngineFixture {
  protected:
    void TearDown() override {
        // The expected pixel positions in the other tests assume 1080 by 1920, so the size set by
        // the scaling test must not leak into them.
        Input::SetScreenSize(1080, 1920);
        Log::SetEcho(true);
        EngineFixture::TearDown();
    }
    static void Play(const std::string& text) {
        auto r = InputTrace::Parse(text);
        // A failed ASSERT returns from this helper only; the calling test runs on without its
        // trace and reports more mismatches. The message is evaluated only on failure, so front()
        // is not called on an empty list.
        ASSERT_TRUE(r.errors.empty()) << r.errors.front();
        Input::PlayTrace(r.trace);
    }
    // One tick is one trace frame, whatever time step is passed.
    static void Frame() { Engine::Get().Tick(1.0f / 60); }
};

TEST_F(InputTest, ParsesEveryKindOfLine) {
    const std::string text =
        "# a comment\n"
        "\n"
        "3 down 0.5 0.25\n"
        "4 move 0.75 0.25   # trailing comment\n"
        "6 up 1 0\r\n"
        "7 key left\n"
        "7 key z\n"
        "9 press Next Level\n";
    auto r = InputTrace::Parse(text, "t.trace");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_TRUE(r.trace);
    struct Want {
        long frame;
        TraceEvent::Kind kind;
        float x, y;
        std::string name;
        int line;
    };
    const Want want[] = {
        {3, TraceEvent::Kind::Down, 0.5f, 0.25f, "", 3},
        {4, TraceEvent::Kind::Move, 0.75f, 0.25f, "", 4},
        {6, TraceEvent::Kind::Up, 1.0f, 0.0f, "", 5},
        {7, TraceEvent::Kind::Key, 0, 0, "left", 6},
        {7, TraceEvent::Kind::Key, 0, 0, "z", 7},
        {9, TraceEvent::Kind::Press, 0, 0, "Next Level", 8},
    };
    const auto& ev = r.trace->Events();
    // This has to stop the test on a mismatch, because the loop indexes want by the size of ev.
    ASSERT_EQ(ev.size(), std::size(want));
    for (size_t i = 0; i < ev.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ev[i].frame, want[i].frame);
        EXPECT_EQ(ev[i].kind, want[i].kind);
        EXPECT_FLOAT_EQ(ev[i].x, want[i].x);
        EXPECT_FLOAT_EQ(ev[i].y, want[i].y);
        EXPECT_EQ(ev[i].name, want[i].name);
        EXPECT_EQ(ev[i].line, want[i].line);
    }
    EXPECT_EQ(r.trace->LastFrame(), 9);
    EXPECT_EQ(r.trace->EventsAt(7).size(), 2u);
    EXPECT_TRUE(r.trace->EventsAt(5).empty());
}

TEST_F(InputTest, SortsByFrameKeepingFileOrderWithinAFrame) {
    auto r = InputTrace::Parse("5 key a\n2 key b\n5 key c\n2 key d\n");
    ASSERT_TRUE(r.trace);
    std::string order;
    for (auto& e : r.trace->Events()) order += e.name;
    // Frame 2 gives b then d and frame 5 gives a then c. A sort that is not stable could swap the
    // events within a frame.
    EXPECT_EQ(order, "bdac");
}

TEST_F(InputTest, EachBadLineIsAnErrorWithItsNumber) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The two out-of-line values differ in kind: "nan" is refused as not being a number, while 1.5
    // is a number outside the range 0 to 1. The last two cases fail on pointer state, since no
    // "down" comes before them.
    const Case cases[] = {
        {"0 down 0.5 0.5", "t:3: the frame number \"0\""},
        {"-2 key z", "t:3: the frame number \"-2\""},
        {"x1 key z", "t:3: the frame number \"x1\""},
        {"12", "t:3: expected an event"},
        {"12 jump 0.1 0.1", "t:3: unknown event \"jump\""},
        {"12 down 0.5", "t:3: \"down\" takes two coordinates"},
        {"12 down 0.5 0.5 0.5", "t:3: \"down\" takes two coordinates"},
        {"12 down half 0.5", "t:3: the coordinates of \"down\" are not numbers"},
        {"12 down 0.5 1.5", "t:3: the coordinates of \"down\" must be fractions"},
        {"12 down nan 0.5", "t:3: the coordinates of \"down\" are not numbers"},
        {"12 key", "t:3: \"key\" takes one key name"},
        {"12 key f13", "t:3: unknown key \"f13\""},
        {"12 key left right", "t:3: \"key\" takes one key name"},
        {"12 press", "t:3: \"press\" takes the name of a control"},
        {"12 move 0.5 0.5", "t:3: \"move\" while the pointer is up"},
        {"12 up 0.5 0.5", "t:3: \"up\" while the pointer is up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The header and the empty line put the bad line at number 3. The valid key line after it
        // adds no error, yet the single bad line is enough to withhold the whole trace.
        auto r = InputTrace::Parse(std::string("# header\n\n") + c.line + "\n20 key z\n", "t");
        EXPECT_FALSE(r.trace);
        ASSERT_EQ(r.errors.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test; the rest of
        // the message is left open.
        EXPECT_EQ(r.errors[0].rfind(c.error, 0), 0u) << r.errors[0];
    }
}

TEST_F(InputTest, ReportsEveryErrorInLineOrder) {
    auto r = InputTrace::Parse("1 down 0.1 0.1\n2 bogus\n3 down 0.2 0.2\n4 key nokey\n", "t");
    ASSERT_EQ(r.errors.size(), 3u);
    EXPECT_EQ(r.errors[0].rfind("t:2:", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("t:3: \"down\" while the pointer is already down", 0), 0u)
        << r.errors[1];
    EXPECT_EQ(r.errors[2].rfind("t:4:", 0), 0u);
}

TEST_F(InputTest, EveryBlankCharacterSeparatesAndALineOfBlanksIsEmpty) {
    // The first three lines hold blanks only and give neither events nor errors. In the last line
    // the form feed ends the name, so the comment after it does not become part of "b".
    auto r = InputTrace::Parse("\f\n\v\n \f\v\t\r\n5\fkey\va\n6\tkey b\f# note\n", "t");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.trace->Events().size(), 2u);
    EXPECT_EQ(r.trace->Events()[0].name, "a");
    EXPECT_EQ(r.trace->Events()[1].name, "b");
}

TEST_F(InputTest, ABinaryFileGivesTwentyReadableErrorsAndTheCountOfTheRest) {
    std::string junk;
    for (int i = 0; i < 300; ++i) junk += std::string("\x01\xff\x1b[2J", 6) + "\n";
    auto r = InputTrace::Parse(junk, "t");
    // 300 bad lines give 20 messages and one summary line, which counts the other 280.
    ASSERT_EQ(r.errors.size(), 21u);
    EXPECT_EQ(r.errors[0],
              "t:1: the frame number \"\\x01\\xff\\x1b[2J\" is not a whole number from 1");
    EXPECT_EQ(r.errors[20], "t: 280 more errors not shown");
    // The junk holds an escape sequence that would clear a terminal if printed raw, so the
    // messages must contain printable ASCII only. Byte 0xff fails this check whether char is
    // signed (-1) or unsigned (255).
    for (const std::string& e : r.errors)
        for (char c : e) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << e;
}

TEST_F(InputTest, MissingTraceFileIsAnError) {
    auto r = InputTrace::Load("/nonexistent/dir/input.trace");
    EXPECT_FALSE(r.trace);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("cannot read"), std::string::npos);
    // A directory exists but is no trace, and it gets a message of its own instead of "cannot
    // read".
    r = InputTrace::Load("/tmp");
    EXPECT_FALSE(r.trace);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "/tmp: the input trace is not a file");
}

TEST_F(InputTest, PointerEdgesFollowTheTraceFrameByFrame) {
    Play("2 down 0.5 0.25\n4 move 0.25 0.5\n5 up 0.25 0.75\n");
    struct Want {
        bool down, held, up;
        float x, y;
    };
    // On the 1080 by 1920 screen the press lands at 0.5 * 1080 = 540 and 0.25 * 1920 = 480. Each
    // edge lasts one frame, and the position stays between events, even after the release. The
    // "up" moves the pointer too: y goes from 960 to 1440 on frame 5.
    const Want frames[] = {
        {false, false, false, 0, 0},       // 1
        {true, true, false, 540, 480},     // 2
        {false, true, false, 540, 480},    // 3
        {false, true, false, 270, 960},    // 4
        {false, false, true, 270, 1440},   // 5
        {false, false, false, 270, 1440},  // 6
    };
    // The first tick after PlayTrace is trace frame 1, so row i belongs to frame i + 1.
    for (size_t i = 0; i < std::size(frames); ++i) {
        Frame();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(Input::PointerDown(), frames[i].down);
        EXPECT_EQ(Input::PointerHeld(), frames[i].held);
        EXPECT_EQ(Input::PointerUp(), frames[i].up);
        EXPECT_FLOAT_EQ(Input::PointerPosition().x, frames[i].x);
        EXPECT_FLOAT_EQ(Input::PointerPosition().y, frames[i].y);
    }
}

TEST_F(InputTest, TraceKeysLastOneFrame) {
    Play("2 key left\n4 key z\n5 key z\n");
    struct Want {
        bool leftDown, leftHeld, leftUp, zDown, zHeld, zUp;
    };
    // A trace key has no release line: it is held for its own frame and released on the next. With
    // z on frames 4 and 5, the release of the first press meets the second press, so frame 5 shows
    // down, held and up together.
    const Want frames[] = {
        {false, false, false, false, false, false},  // 1
        {true, true, false, false, false, false},    // 2
        {false, false, true, false, false, false},   // 3
        {false, false, false, true, true, false},    // 4
        {false, false, false, true, true, true},     // 5: released and pressed again
        {false, false, false, false, false, true},   // 6
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        Frame();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(Input::KeyDown("left"), frames[i].leftDown);
        EXPECT_EQ(Input::KeyHeld("left"), frames[i].leftHeld);
        EXPECT_EQ(Input::KeyUp("left"), frames[i].leftUp);
        EXPECT_EQ(Input::KeyDown("z"), frames[i].zDown);
        EXPECT_EQ(Input::KeyHeld("z"), frames[i].zHeld);
        EXPECT_EQ(Input::KeyUp("z"), frames[i].zUp);
    }
}

TEST_F(InputTest, TracePositionsScaleWithTheScreen) {
    Input::SetScreenSize(720, 1280);
    Play("1 down 0.5 0.75\n");
    Frame();
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 360.0f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 960.0f);
    // One bad dimension refuses the pair, so the valid height of 100 is not taken either.
    Input::SetScreenSize(0, 100);  // refused
    EXPECT_EQ(Input::ScreenWidth(), 720);
    EXPECT_EQ(Input::ScreenHeight(), 1280);
}

TEST_F(InputTest, QueuedEventsTakeEffectAtTheNextSample) {
    Input::QueuePointerDown({10, 20});
    EXPECT_FALSE(Input::PointerDown());  // nothing before the frame starts
    Frame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());

    // A press and a release within one frame: both edges, not held, events in order.
    Input::QueuePointerUp({10, 20});
    Input::QueuePointerDown({30, 40});
    Input::QueuePointerUp({50, 60});
    // The pointer was still held from the frame before, so the order is up, down, up: three events
    // that end released.
    Frame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    ASSERT_EQ(Input::PointerEventsThisFrame().size(), 3u);
    EXPECT_EQ(Input::PointerEventsThisFrame()[1].kind, PointerEvent::Kind::Down);
    EXPECT_FLOAT_EQ(Input::PointerEventsThisFrame()[1].position.x, 30.0f);

    Input::QueueKeyDown("right");
    Frame();
    EXPECT_TRUE(Input::KeyDown("right"));
    // No event is queued for this tick, so only the edge ends. Unlike a trace key, a queued key
    // stays held until its release is queued.
    Frame();
    EXPECT_FALSE(Input::KeyDown("right"));
    EXPECT_TRUE(Input::KeyHeld("right"));
    Input::QueueKeyUp("right");
    Frame();
    EXPECT_TRUE(Input::KeyUp("right"));
    EXPECT_FALSE(Input::KeyHeld("right"));
}

TEST_F(InputTest, SetPointerQueuesTheEdgesNeeded) {
    struct Step {
        bool held;
        float x;
        bool down, up;
    };
    // SetPointer takes the wanted state, not an event. Repeating a state gives no second edge, and
    // a new position while held moves the pointer without one.
    const Step steps[] = {{true, 100, true, false},
                          {true, 150, false, false},
                          {true, 150, false, false},
                          {false, 150, false, true},
                          {false, 150, false, false}};
    for (const Step& s : steps) {
        Input::SetPointer(s.held, {s.x, 5});
        Frame();
        EXPECT_EQ(Input::PointerDown(), s.down);
        EXPECT_EQ(Input::PointerUp(), s.up);
        EXPECT_EQ(Input::PointerHeld(), s.held);
        EXPECT_FLOAT_EQ(Input::PointerPosition().x, s.x);
    }
}

TEST_F(InputTest, ClearForgetsThePointerAndKeys) {
    Input::QueuePointerDown({1, 1});
    Input::QueueKeyDown("z");
    Frame();
    Engine::Get().Clear();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::KeyHeld("z"));
    // The tick after Clear must not bring the earlier press back.
    Frame();
    EXPECT_FALSE(Input::PointerDown());
}

}  // namespace
