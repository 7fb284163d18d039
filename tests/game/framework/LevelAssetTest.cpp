/*
 * Loads level catalogues from asset files and checks that entries lead to level files and those to
 * track templates. The fixture writes two tracks and two levels into a scratch folder. LoadManager
 * then writes a template whose level manager lists the given entries, loads it and instantiates
 * it. Errors found along this chain gather in the caller's LoadContext.
 */
#include <filesystem>
#include <optional>

#include "ScratchAssets.h"
#include "SpineFixture.h"
#include "framework/EX_LevelManager.h"
#include "platform/assets/AssetDatabase.h"

namespace fs = std::filesystem;
using eng::AssetDatabase;
using eng::Engine;

namespace {

// The level catalogue as the game's assets give it: level files naming track templates.
class LevelAssetTest : public SpineTest {
  protected:
    void SetUp() override {
        SpineTest::SetUp();
        assets.emplace("levels");
        Write("templates/track_a.json", R"({"name": "TrackA", "position": [0, 0, 5]})");
        Write("templates/track_b.json", R"({"name": "TrackB"})");
        Write("levels/a.json", R"({"levelPrefab": "templates/track_a.json"})");
        Write("levels/b.json", R"({"levelPrefab": "templates/track_b.json"})");
    }
    void TearDown() override {
        // The engine goes first, while the folder its assets came from still exists.
        SpineTest::TearDown();
        assets.reset();
    }
    void Write(const std::string& rel, const std::string& text) { assets->Write(rel, text); }
    // Builds the level manager's object from a template, as a scene does.
    EX_LevelManager* LoadManager(const std::string& levelsJson, eng::LoadContext& ctx) {
        // Asset files are read once per process: each catalogue gets its own file.
        const std::string path = "templates/levels" + std::to_string(++made) + ".json";
        // The list is pasted in as raw JSON, so a test can pass a wrong type such as [3] as well
        // as paths.
        Write(path, R"({"name": "Levels", "components": [{"type": "EX_LevelManager", "levels": )" +
                        levelsJson + "}]}");
        eng::TemplateRef tpl = eng::LoadTemplate(path, ctx);
        // A null result covers both a template that failed to load and an object that was not
        // built, so callers look in ctx for the reason.
        if (!tpl) return nullptr;
        eng::GameObject* go = eng::Instantiate(tpl, nullptr, ctx);
        return go ? go->GetComponent<EX_LevelManager>() : nullptr;
    }
    std::optional<ScratchAssets> assets;
    int made = 0;
};

TEST_F(LevelAssetTest, TheSceneCatalogueNamesLevelFilesAndBuildsTheStoredOne) {
    // Selects the second entry, so instantiating the manager places TrackB while TrackA stays out
    // of the scene.
    eng::Prefs::SetInt("level", 1);
    eng::LoadContext ctx;
    EX_LevelManager* lm =
        LoadManager(R"(["levels/a.json", "levels/b.json", "levels/a.json"])", ctx);
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->LevelCount(), 3);
    EXPECT_EQ(lm->CurrentLevel()->assetPath, "levels/b.json");
    EXPECT_NE(Engine::Get().FindObject("TrackB"), nullptr);
    EXPECT_EQ(Engine::Get().FindObject("TrackA"), nullptr);
    // The same file is one shared asset.
    EXPECT_EQ(lm->LoadLevel(0), lm->LoadLevel(2));
    // Places the track of the level it is called on, even though the manager started with another
    // one. The track keeps the template's position and becomes a root object.
    lm->LoadLevel(0)->InitiliazeLevel();
    eng::GameObject* a = Engine::Get().FindObject("TrackA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().position(), glm::vec3(0, 0, 5));
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(LevelAssetTest, BadLevelFilesAreRejectedNamingTheFileAndField) {
    Write("levels/typo.json", R"({"levelPrefabb": "templates/track_a.json"})");
    Write("levels/missing.json", R"({"levelPrefab": "templates/nowhere.json"})");
    // Each pair holds the catalogue entry and the file the errors must name. For missing.json that
    // is the template, because the level file itself reads well and merely points to nothing.
    for (auto [entry, file] : {std::pair{"levels/typo.json", "levels/typo.json"},
                               std::pair{"levels/missing.json", "templates/nowhere.json"},
                               std::pair{"levels/absent.json", "levels/absent.json"}}) {
        eng::LoadContext ctx;
        LoadManager(std::string("[\"") + entry + "\"]", ctx);
        ASSERT_FALSE(ctx.ok()) << entry;
        // The messages are joined because the test does not fix which of them names the file.
        std::string all;
        for (auto& e : ctx.errors()) all += e + "\n";
        EXPECT_NE(all.find(file), std::string::npos) << all;
        Engine::Get().Clear();
    }
    eng::LoadContext ctx;
    // A number where a path belongs must be reported too. The returned pointer is ignored, as the
    // verdict is in ctx.
    LoadManager(R"([3])", ctx);
    EXPECT_FALSE(ctx.ok());
}

}  // namespace
