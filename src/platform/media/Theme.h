#pragma once
// A level's look: the sky colour and the materials of the track's scenery
// (ground, walls, frames) that it replaces. A level names its theme
// (assets/themes/*.json); without one the level keeps its templates' own look.
// Materials whose colour tells the player something (soap kinds, gates) are
// left out of themes so that they mean the same on every level.
//
// Theme file:
//   {"sky": [r,g,b,a],
//    "materials": [{"replaces": "materials/track_ground.json",
//                   "material": {"shader": "Toon/Hybrid", "color": [..]}}]}
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/DataAsset.h"
#include "platform/media/Material.h"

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

    static void Describe(Fields<Theme>& f);

    // Puts the theme on every object of the scene (inactive ones too) and its
    // sky on the main camera. Nothing else changes.
    void Apply() const;
    // Adds the themes folder's check to --validate; RegisterPlatformComponents calls it.
    static void Install();

  private:
    void SetSky(glm::vec4 c) {
        sky = c;
        hasSky = true;
    }
};

}  // namespace eng
