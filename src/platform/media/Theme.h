#pragma once
// A level's look: the sky colour and the materials of the track's scenery
// (ground, walls, frames) that it replaces. A level names its theme
// (assets/themes/*.json); without one the level keeps its templates' own look.
// Materials whose colour tells the player something (soap kinds, gates) are
// left out of themes so that they mean the same on every level.
//
// Theme file:
//   {"sky": [r,g,b,a], "scenery": {...} (Scenery.h),
//    "materials": [{"replaces": "materials/track_ground.json",
//                   "material": {"shader": "Toon/Hybrid", "color": [..]}}]}
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/DataAsset.h"
#include "platform/media/Material.h"
#include "platform/media/Scenery.h"

namespace eng {

class Theme : public DataAsset {
  public:
    struct Replacement {
        std::string replaces;  // the asset path of the material it stands in for
        MaterialPtr material;
        static void Describe(Fields<Replacement>& f);
    };

    glm::vec4 sky{0.55f, 0.80f, 0.98f, 1.0f};
    bool hasSky = false;
    std::vector<Replacement> materials;
    SceneryStyle scenery;
    bool hasScenery = false;

    static void Describe(Fields<Theme>& f);

    // Puts the theme on every object of the scene (inactive ones too) and its
    // sky and scenery on the main camera, the props laid out by `seed`. Nothing
    // else changes.
    void Apply(uint32_t seed = 0) const;
    // A seed from a name (a level's asset path), the same on every build.
    static uint32_t SeedFor(const std::string& name);
    // Adds the themes folder's check to --validate; RegisterPlatformComponents calls it.
    static void Install();

  private:
    void SetSky(glm::vec4 c) {
        sky = c;
        hasSky = true;
    }
    void SetScenery(SceneryStyle s) {
        scenery = std::move(s);
        hasScenery = true;
    }
};

}  // namespace eng
