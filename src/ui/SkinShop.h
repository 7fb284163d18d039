#pragma once
// The shop's second tab, the skins: a card per skin (framework/SkinCatalogue.h)
// with its name, the runner drawn in its colours, its price in coins or "已拥有" when owned,
// and a mark on the one worn, a page of cards at a time. Pressing a card buys
// the skin (and wears it) when it is not owned, through the wallet and the
// wardrobe (framework/Wardrobe.h), or wears it when it is; the runner on the
// start screen wears it at once. The first tab keeps the upgrades. The cards are
// made the first time the tab opens.
#include <string>
#include <vector>

#include "framework/GameEvents.h"
#include "platform/assets/FieldsFwd.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng
struct Skin;

class SkinShop : public eng::Component {
  public:
    static void Describe(eng::Fields<SkinShop>& f);

    eng::Ref<eng::Button> upgradesTab, skinsTab;
    std::vector<eng::Ref<eng::GameObject>> upgrades;  // the first tab's entries
    eng::Ref<eng::GameObject> skins;                  // the second tab's panel
    eng::Ref<eng::GameObject> cards;                  // where the cards go
    eng::Ref<eng::GameObject> previousPage, nextPage;
    eng::TemplateRef card;
    int perPage = 4;
    float spacing = 224.0f;  // between the cards' centres

    void OnStart() override;

    void UpgradesTab();
    void SkinsTab();
    void PreviousPage();
    void NextPage();
    // A card's press, with its skin's id.
    void SkinButton(const std::string& id);

    bool SkinsShown() const;
    int Page() const { return page_; }
    int Pages() const;
    // The card of a skin, once made (null before the tab first opens).
    eng::GameObject* CardOf(const std::string& id) const;

  private:
    void Build();
    void Refresh();
    void ShowTab(bool skinsTab);

    struct Made {
        std::string id;
        eng::Ref<eng::GameObject> object;
    };
    std::vector<Made> made_;
    int page_ = 0;
    GameEvents::Subscription money_;
};

// Colours a card's figure as `skin` and shows its hat's parts.
void DressCard(eng::GameObject& card, const Skin& skin);
