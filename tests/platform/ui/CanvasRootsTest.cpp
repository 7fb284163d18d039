/*
 * Holds Canvas::ActiveRoots() against a fresh search of the engine after changes that add or
 * remove a root canvas. One test walks a table of steps, and each step starts from the scene the
 * step before it left, so the steps can't be reordered or run alone. A wanted count stands beside
 * each step, because the two lists could agree and still both be wrong.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

using namespace eng;

namespace {

class CanvasRootsTest : public EngineFixture {};

// What looking every canvas up afresh finds.
std::vector<Canvas*> Afresh() {
    std::vector<Canvas*> out;
    // A nested canvas has another canvas as its root, so only one that is its own root is kept.
    for (Canvas* c : Engine::Get().FindAllActive<Canvas>())
        if (c->RootCanvas() == c) out.push_back(c);
    return out;
}

TEST_F(CanvasRootsTest, FollowsEveryChangeOfTheCanvases) {
    Engine& engine = Engine::Get();
    GameObject* a = engine.CreateObject("a");
    Canvas* canvasA = a->AddComponent<Canvas>();
    GameObject* b = engine.CreateObject("b");
    Canvas* canvasB = b->AddComponent<Canvas>();
    GameObject* holder = engine.CreateObject("holder");
    GameObject* c = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        size_t roots;
    };
    const Step steps[] = {
        {"two canvases", [] {}, 2},
        {"a canvas on an object that had none",
         [&] {
             c = engine.CreateObject("c", &holder->transform());
             c->AddComponent<Canvas>();
         },
         3},
        {"a canvas nested in another", [&] { c->transform().SetParent(&a->transform(), false); },
         2},
        {"moved out again", [&] { c->transform().SetParent(nullptr, false); }, 3},
        {"its object switched off", [&] { b->SetActive(false); }, 2},
        {"its parent switched off",
         [&] {
             // With b back on there are three roots; c then drops out under the switched-off
             // holder, which leaves a and b.
             b->SetActive(true);
             c->transform().SetParent(&holder->transform(), false);
             holder->SetActive(false);
         },
         2},
        {"the canvas itself switched off",
         [&] {
             holder->SetActive(true);
             canvasA->SetEnabled(false);
         },
         2},
        {"switched on", [&] { canvasA->SetEnabled(true); }, 3},
        {"destroyed", [&] { engine.DestroyImmediate(canvasB); }, 2},
        {"an object with a canvas destroyed", [&] { engine.DestroyImmediate(holder); }, 1},
    };
    for (const Step& s : steps) {
        s.change();
        // Vectors compare in order, so both must list the canvases in the same sequence.
        EXPECT_EQ(Canvas::ActiveRoots(), Afresh()) << s.what;
        EXPECT_EQ(Canvas::ActiveRoots().size(), s.roots) << s.what;
    }
}

}  // namespace
