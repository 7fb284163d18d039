#pragma once
// The skins a player can buy with coins: each a look for the runner (body, hair,
// trousers, a hat or none), the squeegee (blade and handle) and the soap trail,
// one file per skin, assets/skins/ID.json (the file's name is its id):
//   {"price": 400, "body": "#3FA34D", "hair": "#2B1B10", "trousers": "#23304A",
//    "hat": "cap", "hatColor": "#F2F2F2", "squeegee": "#F2C230", "handle": "#8A5A2B",
//    "trail": "#E0F0FF"}
// Skins are drawn only: nothing in play reads them. "default" is the look the
// player starts in (free, always owned).
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/DataAsset.h"
#include "platform/assets/FieldsFwd.h"

namespace eng {
class LoadContext;
}

enum class HatKind { None, Cap, Beanie, TopHat, Bucket, Crown };

template <>
struct eng::EnumNames<HatKind> {
    static constexpr const char* names[] = {"none", "cap", "beanie", "tophat", "bucket", "crown"};
};

struct Skin : eng::DataAsset {
    static constexpr const char* kDefaultId = "default";

    std::string id;  // the file's name, without ".json"
    int price = 0;   // coins
    // The default look: the player template's own materials and the wiped trail's colour.
    glm::vec4 body{0.25f, 0.55f, 0.95f, 1.0f};
    glm::vec4 hair{0.3f, 0.18f, 0.1f, 1.0f};
    glm::vec4 trousers{0.2f, 0.22f, 0.35f, 1.0f};
    HatKind hat = HatKind::None;
    glm::vec4 hatColor{1.0f};
    glm::vec4 squeegee{0.95f, 0.8f, 0.2f, 1.0f};  // the blade
    glm::vec4 handle{0.95f, 0.8f, 0.2f, 1.0f};
    glm::vec4 trail{0.88f, 0.91f, 0.95f, 1.0f};  // the trail wiped through soap

    static void Describe(eng::Fields<Skin>& f);
};

namespace SkinCatalogue {

// Every skin of the asset folder, the default first, then by price and id
// (read once per asset folder). Files that do not load are left out (with an
// error in the log); --validate names them.
const std::vector<std::shared_ptr<const Skin>>& All();
// The skin with this id, or null.
const Skin* Find(const std::string& id);
// The default skin (the look in code when the folder lacks it).
const Skin& Default();
// Whether a text can be a skin's id (and so a file name and a store key's tail).
bool IsIdText(const std::string& id);
// The text key of a skin's name ("skin.ID"): every table has one for each skin file.
std::string NameKey(const std::string& id);

// Reads and checks one skin file (an asset path, "skins/ID.json"): null, with
// what is wrong in ctx, unless it is a whole skin.
std::shared_ptr<const Skin> ReadFile(const std::string& path, eng::LoadContext& ctx);

// Adds the skins folder's check to --validate, and the skins' name keys to the
// keys the text tables must hold; RegisterGameComponents calls it.
void AddSkinFileCheck();

}  // namespace SkinCatalogue
