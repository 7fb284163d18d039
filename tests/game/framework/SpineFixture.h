#pragma once
// A clean engine, an empty in-memory store and quiet logs for game-flow tests,
// with helpers to build templates and level entries in code.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "EngineFixture.h"
#include "framework/EX_Level.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/StorePrefs.h"

class SpineTest : public EngineFixture {
  protected:
    static eng::TemplateRef MakeTemplate(const nlohmann::json& root,
                                         const std::string& path = "test/template.json") {
        auto t = std::make_shared<eng::Template>();
        t->path = path;
        t->root = std::make_shared<const nlohmann::json>(root);
        return t;
    }
    // A level entry whose track is an empty object named `trackName`.
    static std::shared_ptr<EX_Level> MakeLevel(const std::string& trackName) {
        auto level = std::make_shared<EX_Level>();
        level->levelPrefab = MakeTemplate({{"name", trackName}}, "test/" + trackName + ".json");
        return level;
    }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) eng::Engine::Get().Tick(dt);
    }
};
