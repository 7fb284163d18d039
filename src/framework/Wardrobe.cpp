/*
 * Chooses the worn skin and records purchases in the store. Ids are resolved through
 * SkinCatalogue, so a stored id counts only while its file loads. The choice for this run lives in
 * memory alone and comes before the stored one.
 */
#include "framework/Wardrobe.h"

#include <nlohmann/json.hpp>

#include "framework/SkinCatalogue.h"
#include "framework/StoreKeys.h"
#include "framework/Wallet.h"
#include "platform/core/Log.h"
#include "platform/services/StateDump.h"
#include "platform/services/StorePrefs.h"

namespace Wardrobe {

namespace {

struct State {
    std::string forRun;
    std::string warnedAbout;  // the unknown stored id already warned of
};

State& S() {
    static State s;
    return s;
}

}  // namespace

const Skin& Worn() {
    State& s = S();
    // An id the catalogue lacks falls through to the stored skin.
    if (!s.forRun.empty())
        if (const Skin* skin = SkinCatalogue::Find(s.forRun)) return *skin;
    if (!eng::Prefs::HasKey(StoreKeys::kSkin)) return SkinCatalogue::Default();
    const std::string id = eng::Prefs::GetString(StoreKeys::kSkin);
    if (const Skin* skin = SkinCatalogue::Find(id)) return *skin;
    // Only the last unknown id is remembered: repeated calls stay quiet, but a different one warns
    // again.
    if (id != s.warnedAbout) {
        s.warnedAbout = id;
        eng::Log::Warning("the saved skin \"" + id + "\" is not among the skins: wearing \"" +
                          Skin::kDefaultId + "\"");
    }
    return SkinCatalogue::Default();
}

bool Owns(const std::string& id) {
    if (id == Skin::kDefaultId) return true;
    return SkinCatalogue::IsIdText(id) && eng::Prefs::GetInt(StoreKeys::SkinOwned(id), 0) == 1;
}

Bought Buy(const std::string& id, Wallet& wallet) {
    const Skin* skin = SkinCatalogue::Find(id);
    if (!skin) return Bought::Unknown;
    // Asked before the price, so buying an owned skin again costs nothing.
    if (Owns(id)) return Bought::AlreadyOwned;
    const float price = float(skin->price);
    if (!wallet.CanAfford(price)) return Bought::TooPoor;
    // Must live until the return, so that all three writes fall in one batch. At price 400 a
    // balance of 1000 becomes 600, with the owned flag and worn id beside it.
    eng::Prefs::Batch purchase;
    wallet.Spend(price);
    eng::Prefs::SetInt(StoreKeys::SkinOwned(id), 1);
    eng::Prefs::SetString(StoreKeys::kSkin, id);
    return Bought::Done;
}

bool Wear(const std::string& id) {
    if (!SkinCatalogue::Find(id) || !Owns(id)) return false;
    eng::Prefs::SetString(StoreKeys::kSkin, id);
    return true;
}

void WearForRun(const std::string& id) {
    S().forRun = id;
}

void AddStateDump() {
    eng::StateDump::Add("skin", [] {
        if (S().forRun.empty() && !eng::Prefs::HasKey(StoreKeys::kSkin))
            return nlohmann::json(nlohmann::json::value_t::discarded);
        return nlohmann::json{{"worn", Worn().id}};
    });
}

}  // namespace Wardrobe
