/*
 * Loads a level asset's track template and theme from its file, builds the track in the scene, and
 * registers a check of level files.
 */
#include "framework/EX_Level.h"

#include "platform/assets/DataAsset.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Template.h"
#include "platform/assets/Validate.h"

// Level files under assets/levels are catalogue entries: each must name its track.
void AddLevelFileCheck() {
    eng::RegisterAssetValidator("levels", [](const std::string& path, eng::LoadContext& ctx) {
        std::shared_ptr<EX_Level> level;
        eng::FieldCodec<std::shared_ptr<EX_Level>>::Read(path, level, ctx);
        // A file that gave no level object is passed over here, so this error is only raised for a
        // level that was read but has no track.
        if (level && !level->levelPrefab)
            ctx.FailAt(path, "/levelPrefab", "a level needs a track template");
    });
}

void EX_Level::Describe(eng::Fields<EX_Level>& f) {
    f.Add("levelPrefab", &EX_Level::levelPrefab).Add("theme", &EX_Level::theme);
}

void EX_Level::InitiliazeLevel() {
    eng::Instantiate(levelPrefab);
    if (theme) theme->Apply(eng::Theme::SeedFor(assetPath));  // props differ per level
}
