#pragma once
// Scenes for the user-interface tests: a level catalogue, the game manager and
// the game's interface template (its start control bound to GameStart, as the
// game scene binds it), rebuilt on every scene load; a clean engine and store.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "framework/EX_GameManager.h"
#include "framework/EX_Level.h"
#include "framework/EX_LevelManager.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "ui/CheatManager.h"
#include "ui/EX_UIManager.h"

class UiTest : public EngineFixture {
  public:
    static eng::TemplateRef MakeTemplate(const nlohmann::json& root,
                                         const std::string& path = "test/ui.json") {
        auto t = std::make_shared<eng::Template>();
        t->path = path;
        t->root = std::make_shared<const nlohmann::json>(root);
        return t;
    }

  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_EQ(eng::Prefs::OpenInMemory(), "");
    }

    static eng::TemplateRef Load(const std::string& path) {
        eng::LoadContext ctx("test");
        auto tpl = eng::LoadTemplate(path, ctx);
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        return tpl;
    }
    // How the game scene places the interface: an instance of its template whose
    // start control also calls the scene's game manager (the root "Game").
    static nlohmann::json GameUiNode() {
        return {
            {"template", "templates/ui/game_ui.json"},
            {"name", "GameUI"},
            {"overrides",
             {{"StartButton",
               {{"Button",
                 {{"onClick",
                   {{{"object", "Game"}, {"component", "EX_GameManager"}, {"method", "GameStart"}},
                    {{"object", "GameUI"},
                     {"component", "EX_UIManager"},
                     {"method", "PlayButton"}}}}}}}}}}};
    }

    // Installs a scene of `levels` catalogue entries, the game manager and the
    // interface (the game's, placed as the scene places it, unless a template is
    // given), and loads it.
    void StartScene(int levels = 3, eng::TemplateRef ui = nullptr, bool withPlayer = false) {
        eng::TemplateRef player = withPlayer ? Load("templates/player.json") : nullptr;
        eng::Engine& e = eng::Engine::Get();
        e.SetSceneBuilder(
            [&e, levels, ui, player](int) {
                std::vector<std::shared_ptr<EX_Level>> catalogue;
                for (int i = 0; i < levels; ++i) {
                    auto level = std::make_shared<EX_Level>();
                    level->levelPrefab = MakeTemplate({{"name", "Track" + std::to_string(i)}});
                    catalogue.push_back(level);
                }
                e.CreateObject("Levels")->AddComponent<EX_LevelManager>()->SetLevels(catalogue);
                eng::GameObject* game = e.CreateObject("Game");
                auto* gm = game->AddComponent<EX_GameManager>();
                if (player)
                    gm->PlayerController =
                        eng::Instantiate(player)->GetComponent<PlayerController>();
                if (ui) return eng::Instantiate(ui) != nullptr;
                eng::LoadContext ctx("test scene");
                eng::GameObject* root = eng::BuildObject(GameUiNode(), nullptr, ctx);
                ctx.roots = {root, game};
                ctx.ResolveFixups();
                EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
                return root != nullptr && ctx.ok();
            },
            1);
        ASSERT_TRUE(e.LoadSceneNow(0));
    }

    static EX_GameManager* Game() { return EX_GameManager::Instance(); }
    static EX_UIManager* Ui() { return EX_UIManager::Instance(); }
    static CheatManager* Cheat() { return CheatManager::Instance(); }

    // An object of the interface by its path under the interface's root.
    static eng::GameObject* UiObject(const std::string& path) {
        eng::Transform* t = Ui()->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    }
    static bool Shown(const std::string& path) {
        eng::GameObject* go = UiObject(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        eng::GameObject* go = UiObject(path);
        auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no label>";
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) eng::Engine::Get().Tick(kDt);
    }
    // Frames until `seconds` of game time have passed since `since`.
    static void Until(double since, double seconds) {
        while (eng::Engine::Get().time.time - since < seconds - 1e-6) eng::Engine::Get().Tick(kDt);
    }
    static double Now() { return eng::Engine::Get().time.time; }

    static void Key(const std::string& name) {
        eng::Input::QueueKeyDown(name);
        Frames(1);
        eng::Input::QueueKeyUp(name);
        Frames(1);
    }
    // A pointer tap (down one frame, up the next) at screen fractions, origin bottom left.
    static void Tap(float fx, float fy) {
        const glm::vec2 p{fx * 1080.0f, fy * 1920.0f};
        eng::Input::QueuePointerDown(p);
        Frames(1);
        eng::Input::QueuePointerUp(p);
        Frames(1);
    }
    static void Press(const std::string& control) {
        eng::Input::QueuePress(control);
        Frames(1);
    }
};
