/*
 * Drives the windowed game through SDL's own event queue and checks what comes out in the input,
 * pause and frame state. A test pushes made-up SDL events, calls RunFrame to have them taken in,
 * then reads the static Input, Pause and Engine state. Nothing pushed shows there before that
 * call, so each push comes ahead of the frame that is checked. The key name table at the end needs
 * no window and runs without the fixture.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/services/Input.h"
#include "platform/services/Pause.h"
#include "platform/shell/Window.h"
#include "tools/StartGame.h"

using namespace sudsrun;

namespace {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The windowed shell, on SDL's offscreen driver: no display needed.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Options o;
        o.assetsDir = std::string(SUDSRUN_SOURCE_DIR) + "/tests/render/fixtures";
        o.seed = 1;
        o.savePath = ":memory:";  // never the player's own save
        ASSERT_EQ(game.Open(o, StarterFor(o), kDefaultWindowWidth, kDefaultWindowHeight), "");
    }
    // GoogleTest runs this even when the ASSERT in SetUp fails, so Close is also called on a game
    // whose Open returned an error.
    void TearDown() override {
        game.Close();
        // The environment belongs to the whole process, so the driver choice would otherwise carry
        // over into later tests.
        unsetenv("SDL_VIDEODRIVER");
    }
    // Takes window coordinates, with y running down. Motion and button data are separate members
    // of the SDL_Event union, so the type decides which one is filled. SDL_PushEvent copies the
    // event, so a local one will do.
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    // GoogleTest builds a new fixture for each test, so no test sees another's window or frame
    // count.
    WindowedGame game;
};

TEST_F(WindowTest, OpensPortraitAndDrawsFramesUntilClosed) {
    EXPECT_EQ(game.window().drawableWidth(), 540);
    EXPECT_EQ(game.window().drawableHeight(), 960);
    EXPECT_EQ(eng::Input::ScreenSize(), glm::vec2(540, 960));
    EXPECT_TRUE(game.RunFrame());
    EXPECT_TRUE(game.RunFrame());
    EXPECT_EQ(game.framesDrawn(), 2);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The frame that meets the quit event returns false and draws nothing, so the count stays at
    // 2.
    EXPECT_FALSE(game.RunFrame());
    EXPECT_EQ(game.framesDrawn(), 2);
}

TEST_F(WindowTest, MousePressDragAndReleaseAreThePointer) {
    // On the 960 high window y = 96 from the top becomes 960 - 96 = 864 from the bottom.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 96);
    ASSERT_TRUE(game.RunFrame());
    EXPECT_TRUE(eng::Input::PointerDown());
    EXPECT_TRUE(eng::Input::PointerHeld());
    // Window y runs down, the input's up.
    EXPECT_EQ(eng::Input::PointerPosition(), glm::vec2(270, 864));

    PushMouse(SDL_MOUSEMOTION, 300, 100);
    ASSERT_TRUE(game.RunFrame());
    EXPECT_FALSE(eng::Input::PointerDown());
    EXPECT_TRUE(eng::Input::PointerHeld());
    EXPECT_EQ(eng::Input::PointerPosition(), glm::vec2(300, 860));

    PushMouse(SDL_MOUSEBUTTONUP, 310, 100);
    ASSERT_TRUE(game.RunFrame());
    EXPECT_TRUE(eng::Input::PointerUp());
    EXPECT_FALSE(eng::Input::PointerHeld());

    // Moving with no button held is not a drag.
    PushMouse(SDL_MOUSEMOTION, 10, 10);
    // The pointer keeps the place of the release, (310, 960 - 100), and not (10, 950).
    ASSERT_TRUE(game.RunFrame());
    EXPECT_EQ(eng::Input::PointerPosition(), glm::vec2(310, 860));
}

TEST_F(WindowTest, ArrowsAndZAreKeys) {
    PushKey(SDL_KEYDOWN, SDLK_LEFT);
    PushKey(SDL_KEYDOWN, SDLK_z);
    ASSERT_TRUE(game.RunFrame());
    EXPECT_TRUE(eng::Input::KeyDown("left"));
    EXPECT_TRUE(eng::Input::KeyHeld("z"));
    // Only the left arrow is let go; z has no new event and must stay held from the frame before.
    PushKey(SDL_KEYUP, SDLK_LEFT);
    ASSERT_TRUE(game.RunFrame());
    EXPECT_TRUE(eng::Input::KeyUp("left"));
    EXPECT_TRUE(eng::Input::KeyHeld("z"));
}

TEST_F(WindowTest, LosingFocusOrMinimisingPausesAndADragInProgressEnds) {
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(int(event));
        // The round before leaves the game paused, and the press below has to reach a running
        // game.
        eng::Pause::Set(false);
        PushMouse(SDL_MOUSEBUTTONDOWN, 270, 96);
        ASSERT_TRUE(game.RunFrame());
        ASSERT_TRUE(eng::Input::PointerHeld());
        // Taken after the press has had its frame, so any later step of the game would change it.
        const long frames = eng::Engine::Get().time.frameCount;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
        // Losing the window's focus pauses but does not close, so RunFrame still returns true.
        ASSERT_TRUE(game.RunFrame());
        EXPECT_TRUE(eng::Pause::IsPaused());
        ASSERT_TRUE(game.RunFrame());
        EXPECT_EQ(eng::Engine::Get().time.frameCount, frames);  // no frame of the game stepped
        // No button release was pushed, so the drag was ended by the window event alone.
        EXPECT_FALSE(eng::Input::PointerHeld());
    }
    // Pause is static state, so it is cleared here and not left set for the next test.
    eng::Pause::Set(false);
}

// Keys without a name, here F5 and left Ctrl, give an empty string.
TEST(KeyNameTest, NamesTheKeysTheInputKnows) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    const Case cases[] = {{SDLK_LEFT, "left"},     {SDLK_RIGHT, "right"}, {SDLK_UP, "up"},
                          {SDLK_DOWN, "down"},     {SDLK_z, "z"},         {SDLK_a, "a"},
                          {SDLK_7, "7"},           {SDLK_SPACE, "space"}, {SDLK_RETURN, "enter"},
                          {SDLK_ESCAPE, "escape"}, {SDLK_F5, ""},         {SDLK_LCTRL, ""}};
    for (const Case& c : cases) EXPECT_EQ(KeyName(c.key), c.name) << c.key;
}

}  // namespace
