#pragma once
// What the player owns of the skins and which one they wear, kept in the store:
// "Skin" holds the worn id, "SkinOwned_<id>" is 1 for each skin bought (the
// default skin is always owned). A purchase spends through the wallet and marks
// the skin owned in one store batch. Skins are drawn only: nothing here touches
// play.
#include <string>

struct Skin;
class Wallet;

namespace Wardrobe {

// The skin worn: this run's (WearForRun) if there is one, else the stored one
// when the catalogue has it, else the default. A stored id the catalogue lacks
// (a removed skin, a hand-edited save) falls back to the default with one warning.
const Skin& Worn();
// Whether the skin is the player's: the default, or bought.
bool Owns(const std::string& id);

enum class Bought { Done, AlreadyOwned, TooPoor, Unknown };
// Pays the skin's price, marks it owned and wears it, together or not at all;
// nothing is written unless it is Done.
Bought Buy(const std::string& id, Wallet& wallet);
// Wears an owned skin from now on (stored); false, writing nothing, for one not owned.
bool Wear(const std::string& id);

// A skin worn for this run only, stored nowhere (the command line's --skin);
// "" ends it. The id must be in the catalogue.
void WearForRun(const std::string& id);

// Adds the "skin" part to the state dump (the worn id), left out while nothing
// about skins is stored or asked for; RegisterGameComponents calls it.
void AddStateDump();

}  // namespace Wardrobe
