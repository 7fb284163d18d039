// Level themes: each level's sky and scenery take its theme's colours, while
// every material that tells the player something (soap kinds, dirt, gates,
// buckets) keeps one colour across all levels.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ContentFixture.h"
#include "framework/EX_Level.h"
#include "platform/core/GameObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Renderer.h"

namespace content {
namespace {

// rfind with a start position of 0 can match just at the beginning, so this is a prefix test: a
// name such as "materials/gateLeft" counts, while one holding "gate" further along does not.
bool Meaningful(const std::string& material) {
    for (const char* prefix :
         {"materials/soap", "materials/dirt", "materials/gate", "materials/bucket",
          "materials/obstacle", "materials/trap", "materials/money"})
        if (material.rfind(prefix, 0) == 0) return true;
    return false;
}

// Gives the name a material had before it was instanced, so that an instance and its source share
// one key: "materials/gate (Instance)" becomes "materials/gate". One suffix is cut, and a name
// without it comes back unchanged.
std::string Source(const eng::Material& m) {
    const std::string suffix = " (Instance)";
    return m.name.ends_with(suffix) ? m.name.substr(0, m.name.size() - suffix.size()) : m.name;
}

class ThemesTest : public ContentTest {};

TEST_F(ThemesTest, SkyAndSceneryFollowTheThemeAndMeaningfulColoursStayTheSame) {
    // Kept outside the level loop, because the comparison is between levels: the first colour met
    // for a material is the reference for the later ones.
    std::map<std::string, glm::vec4> meaning;  // material -> colour seen on the first level
    int themed = 0;
    std::map<std::string, int> skies;
    // The catalogue's size is read once a level is up, so the loop has no condition here and ends
    // at its foot, after the last level.
    for (int level = 0;; ++level) {
        if (!Start(level)) return;
        const int count = CatalogueSize();
        auto entry = EX_LevelManager::Instance()->CurrentLevel();
        ASSERT_TRUE(entry);
        eng::GameObject* camera = eng::Engine::Get().FindWithTag("MainCamera").at(0);
        if (entry->theme) {
            ++themed;
            const eng::Camera* cam = camera->GetComponent<eng::Camera>();
            ASSERT_NE(cam, nullptr) << "level " << level;
            EXPECT_EQ(cam->backgroundColor, entry->theme->sky) << "level " << level;
            skies[entry->theme->assetPath]++;
        }
        int replaced = 0;
        for (const auto& go : eng::Engine::Get().AllObjects())
            for (eng::Renderer* r : go->GetComponents<eng::Renderer>())
                for (const eng::MaterialPtr& m : r->sharedMaterials()) {
                    if (!m) continue;
                    const std::string source = Source(*m);
                    if (Meaningful(source)) {
                        // emplace leaves an existing entry alone, so a material already met keeps
                        // its first colour and is compared with it.
                        auto [it, fresh] = meaning.emplace(source, m->color());
                        if (!fresh) {
                            EXPECT_EQ(it->second, m->color()) << source << " on level " << level;
                        }
                    }
                    // A level without a theme still takes part in the colour comparison above, but
                    // has no replacements to look for.
                    if (!entry->theme) continue;
                    for (const auto& rep : entry->theme->materials)
                        if (rep.replaces == source)
                            ADD_FAILURE() << source << " kept on level " << level;
                    // Name and colour must both match the replacement. One hit in the whole level
                    // is enough for the check below.
                    for (const auto& rep : entry->theme->materials)
                        if (source == rep.material->name && m->color() == rep.material->color())
                            ++replaced;
                }
        if (entry->theme) {
            EXPECT_GT(replaced, 0) << "level " << level << " shows nothing of its theme";
        }
        sudsrun::StopGame();
        started_ = false;
        // The level's objects are cleared before the next one starts, so the object walk above
        // sees one level at a time.
        eng::Engine::Get().Clear();
        if (level + 1 >= count) break;
    }
    EXPECT_GT(themed, 0);
    // The keys are theme paths, so this counts distinct themes: five levels sharing one theme
    // would give 1.
    EXPECT_GE(skies.size(), 3u) << "levels should not all share one look";
    EXPECT_GE(meaning.size(), 4u);
}

}  // namespace
}  // namespace content
