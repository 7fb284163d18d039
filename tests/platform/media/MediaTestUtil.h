#pragma once
// Helpers for the media tests: a clean engine, and reading a component's
// designer-set fields from JSON through the registry, as the loader does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "EngineFixture.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace media_test {

// Reads every key of `fields` into `c` with the registered field readers of `type`.
inline eng::LoadContext ReadFields(eng::Component& c, const std::string& type,
                                   const nlohmann::json& fields) {
    eng::LoadContext ctx("test.json");
    const eng::ComponentType* t = eng::Registry::Get().Find(type);
    if (!t) {
        ctx.Fail("no component type " + type);
        return ctx;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        eng::LoadContext::Scope s(ctx, it.key());
        const eng::FieldInfo* f = t->FindField(it.key());
        if (!f) {
            ctx.Fail("unknown field");
            continue;
        }
        f->read(&c, it.value(), ctx);
    }
    return ctx;
}

inline std::string Joined(const eng::LoadContext& ctx) {
    std::string s;
    for (auto& e : ctx.errors()) s += e + "\n";
    return s;
}

// A clean engine with the log captured quietly.
class EngineTest : public EngineFixture {
  protected:
    void TearDown() override {
        eng::Log::SetEcho(true);
        EngineFixture::TearDown();
    }
    eng::GameObject* Make(const std::string& name = "obj") {
        return eng::Engine::Get().CreateObject(name);
    }
    static void Frame(float dt = 1.0f / 60) { eng::Engine::Get().Tick(dt); }
};

// A fixture with its own asset folder (restored afterwards).
class AssetTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved_ = eng::AssetDatabase::Get().Root();
        dir_ = std::filesystem::temp_directory_path() /
               ("sudsrun_media_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::AssetDatabase::Get().SetRoot(dir_.string());
    }
    void TearDown() override {
        eng::AssetDatabase::Get().SetRoot(saved_);
        std::filesystem::remove_all(dir_);
        EngineTest::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::filesystem::path dir_;
    std::string saved_;
};

}  // namespace media_test
