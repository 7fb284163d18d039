#pragma once
// A player built from the player template in a clean engine, with an
// in-memory store, a game manager in Play and helpers for pointer input.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "player/PlayerController.h"

class PlayerFixture : public EngineFixture {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_EQ(eng::Prefs::OpenInMemory(), "");
    }

    // Builds the player (its creation restore reads the store as it is now).
    PlayerController* MakePlayer(const glm::vec3& position = glm::vec3(0.0f)) {
        eng::LoadContext ctx("test");
        auto tpl = eng::LoadTemplate("templates/player.json", ctx);
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        eng::GameObject* go = eng::Instantiate(tpl, position, eng::EulerToQuat(glm::vec3(0.0f)));
        EXPECT_NE(go, nullptr);
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0) << eng::Log::Entries().front().text;
        player = go ? go->GetComponent<PlayerController>() : nullptr;
        return player;
    }
    EX_GameManager* Manager(STATE state = STATE::Play) {
        EX_GameManager* gm = EX_GameManager::Instance();
        gm->state = state;
        return gm;
    }
    eng::GameObject* MakeGround(const char* templatePath, const glm::vec3& position) {
        eng::LoadContext ctx("test");
        auto tpl = eng::LoadTemplate(templatePath, ctx);
        EXPECT_TRUE(ctx.ok()) << (ctx.errors().empty() ? "" : ctx.errors().front());
        eng::GameObject* go = eng::Instantiate(tpl, position, eng::EulerToQuat(glm::vec3(0.0f)));
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0) << eng::Log::Entries().front().text;
        return go;
    }

    // Pointer in screen fractions, origin bottom left.
    static glm::vec2 Px(float fx, float fy) { return {fx * 1080.0f, fy * 1920.0f}; }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) eng::Engine::Get().Tick(kDt);
    }

    PlayerController* player = nullptr;
};
