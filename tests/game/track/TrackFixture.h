#pragma once
// Small fixture levels for the track objects, the walls and the finish: the
// player fixture plus helpers that build templates at a place and run time on.
#include <string>

#include "game/player/PlayerFixture.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"

class TrackFixture : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        eng::Haptics::Reset();
    }
    // The game manager in Play holding a player made at `at` (the scene sets that field).
    PlayerController* MakeLevelPlayer(const glm::vec3& at = glm::vec3(0.0f)) {
        EX_GameManager* gm = Manager();
        MakePlayer(at);
        gm->PlayerController = player;
        return player;
    }
    // A copy of a template at a world position and Euler rotation.
    eng::GameObject* Spawn(const std::string& path, const glm::vec3& position = glm::vec3(0.0f),
                           const glm::vec3& euler = glm::vec3(0.0f)) {
        eng::LoadContext ctx("test");
        auto tpl = eng::LoadTemplate(path, ctx);
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        eng::GameObject* go = eng::Instantiate(tpl, position, eng::EulerToQuat(euler));
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    template <class T>
    T* SpawnComponent(const std::string& path, const glm::vec3& position = glm::vec3(0.0f),
                      const glm::vec3& euler = glm::vec3(0.0f)) {
        eng::GameObject* go = Spawn(path, position, euler);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Runs frames until `seconds` of game time have passed since the call.
    void RunFor(float seconds) {
        const int n = int(seconds / kDt + 0.5f);
        Frame(n);
    }
    static double Now() { return eng::Engine::Get().time.time; }
};
