/*
 * Reads a theme and puts it on a live scene. Describe binds the file's keys, the sky through a
 * setter that also raises hasSky; Install registers a check that each replaced material exists as
 * a file; Apply swaps materials by name in the renderers' slots and colours the tagged cameras.
 * Objects created after Apply has run are not touched by that call.
 */
#include "platform/media/Theme.h"

#include <filesystem>
#include <string_view>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Validate.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Renderer.h"

namespace eng {

// Theme files: each replacement must name a material the game has.
void Theme::Install() {
    RegisterAssetValidator("themes", [](const std::string& path, LoadContext& ctx) {
        std::shared_ptr<Theme> theme;
        FieldCodec<std::shared_ptr<Theme>>::Read(path, theme, ctx);
        if (!theme) return;
        for (size_t i = 0; i < theme->materials.size(); ++i) {
            const std::string& m = theme->materials[i].replaces;
            std::error_code ec;
            // With an error_code a filesystem error counts as a missing file instead of throwing.
            if (!std::filesystem::is_regular_file(AssetDatabase::Get().FullPath(m), ec))
                ctx.FailAt(path, "/materials/" + std::to_string(i) + "/replaces",
                           "no material \"" + m + "\"");
        }
    });
}

void Theme::Replacement::Describe(Fields<Replacement>& f) {
    f.Add("replaces", &Replacement::replaces).Add("material", &Replacement::material);
}

void Theme::Describe(Fields<Theme>& f) {
    f.Set("sky", &Theme::SetSky).Add("materials", &Theme::materials);
}

void Theme::Apply() const {
    std::vector<Renderer*> renderers;
    if (!materials.empty())
        for (const auto& go : Engine::Get().AllObjects())
            for (Renderer* r : go->GetComponents<Renderer>()) renderers.push_back(r);
    for (Renderer* r : renderers) {
        std::vector<MaterialPtr> slots = r->sharedMaterials();
        bool replaced = false;
        for (int i = 0; i < int(slots.size()); ++i) {
            MaterialPtr& m = slots[size_t(i)];
            if (!m) continue;
            const bool owned = r->OwnsMaterial(i);
            std::string_view source = m->name;
            // The suffix is 11 characters with its space: "materials/track_ground.json (Instance)"
            // is compared as "materials/track_ground.json".
            if (owned && source.ends_with(" (Instance)")) source.remove_suffix(11);
            for (const Replacement& rep : materials) {
                if (!rep.material || source != rep.replaces) continue;
                if (owned) {
                    // A renderer's own copy keeps its tiling (ground strips set theirs).
                    const Material kept = *m;
                    *m = *rep.material;
                    // The assignment above also overwrote the name; the suffix lets a later Apply
                    // match this copy by its new material's name.
                    m->name = rep.material->name + " (Instance)";
                    m->mainTextureScale = kept.mainTextureScale;
                    m->mainTextureOffset = kept.mainTextureOffset;
                    // Counts on from the copy's own version, not the replacement's: 4 becomes 5.
                    m->version = kept.version + 1;
                } else {
                    // Changes only the local list; the renderer gets it from SetSharedMaterials
                    // below.
                    m = rep.material;
                    replaced = true;
                }
                // The first match wins, and source must not be read again once the name it views
                // has been reassigned.
                break;
            }
        }
        bool anyOwned = false;
        for (int i = 0; i < int(slots.size()); ++i) anyOwned = anyOwned || r->OwnsMaterial(i);
        // Own copies were changed in place; a renderer that has one keeps its other slots as they
        // are.
        if (!anyOwned && replaced) r->SetSharedMaterials(std::move(slots));
    }
    // Without a "sky" key the cameras keep their background.
    if (!hasSky) return;
    for (GameObject* go : Engine::Get().FindWithTag("MainCamera")) {
        Camera* cam = go->GetComponent<Camera>();
        if (!cam) cam = go->AddComponent<Camera>();
        cam->backgroundColor = sky;
    }
}

}  // namespace eng
