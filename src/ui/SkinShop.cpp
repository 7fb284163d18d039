/*
 * Switches the shop between its upgrades and its skin cards, and handles paging, wearing and
 * buying. ShowTab builds the cards the first time the skins open and then calls Refresh, which
 * alone decides which cards are visible, where they stand, their marks and prices, and the page
 * arrows. Paging, a completed press and a change of balance all end in Refresh. The cards stay in
 * made_ in catalogue order, and a card's index there gives its page and its slot. What is owned
 * and worn is asked of Wardrobe at each Refresh, not remembered here.
 */
#include "ui/SkinShop.h"

#include <algorithm>
#include <cctype>

#include "framework/EX_GameManager.h"
#include "framework/SkinCatalogue.h"
#include "framework/Wardrobe.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "ui/EX_UIManager.h"
#include "ui/GameSettings.h"

namespace {

const glm::vec4 kTabOn{0.2f, 0.55f, 0.95f, 1.0f};
const glm::vec4 kTabOff{0.55f, 0.62f, 0.74f, 1.0f};
const glm::vec4 kPrice{0.1f, 0.14f, 0.22f, 1.0f};
const glm::vec4 kPriceTooHigh{0.62f, 0.05f, 0.05f, 1.0f};  // as the upgrades' covered price

void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Null when the path leads nowhere. Show and Paint accept that, so a card template may leave out
// any of the parts named in this code.
eng::GameObject* Child(eng::GameObject& under, const char* path) {
    eng::Transform* t = under.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void Paint(eng::GameObject& under, const char* path, const glm::vec4& color) {
    if (eng::GameObject* go = Child(under, path))
        if (auto* image = go->GetComponent<eng::Image>()) image->SetColor(color);
}

void SetTabColour(const eng::Ref<eng::Button>& tab, bool on) {
    if (tab)
        if (auto* image = tab->gameObject().GetComponent<eng::Image>())
            image->SetColor(on ? kTabOn : kTabOff);
}

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which bytes outside ASCII
    // become where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Parts are found by their path under the card, so renaming one in the template leaves it
// unpainted without any message. Only the hat's parts are switched on and off; the rest of the
// figure is just coloured.
void DressCard(eng::GameObject& card, const Skin& skin) {
    Paint(card, "Figure/Trail", skin.trail);
    Paint(card, "Figure/Stick", skin.handle);
    Paint(card, "Figure/Blade", skin.squeegee);
    for (const char* part : {"Figure/Torso", "Figure/ArmLeft", "Figure/ArmRight"})
        Paint(card, part, skin.body);
    Paint(card, "Figure/Hair", skin.hair);
    for (const char* part : {"Figure/LegLeft", "Figure/LegRight"}) Paint(card, part, skin.trousers);
    // The hat's parts are named after its kind ("TopHatBrim" for "tophat"): bands
    // and brims in a darker shade of the hat's colour.
    eng::GameObject* hat = Child(card, "Figure/Hat");
    if (!hat) return;
    // Only the part's name is lower-cased before the comparison, so the enum's names have to be
    // lower case already. "None" becomes an empty kind, which hides every part.
    const std::string kind =
        skin.hat == HatKind::None ? "" : eng::EnumNames<HatKind>::names[int(skin.hat)];
    for (int i = 0; i < hat->transform().childCount(); ++i) {
        eng::GameObject& part = hat->transform().GetChild(i)->gameObject();
        const std::string name = Lower(part.name);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The empty kind is excluded explicitly, since an empty prefix matches every
        // name and a bare head would wear all the hats at once. For the same reason no kind's name
        // may be the beginning of another's.
        const bool worn = !kind.empty() && name.rfind(kind, 0) == 0;
        part.SetActive(worn);
        if (!worn) continue;
        const float shade = name.find("band") != std::string::npos   ? 0.6f
                            : name.find("brim") != std::string::npos ? 0.85f
                                                                     : 1.0f;
        // The shade multiplies red, green and blue only, and alpha is set to 1: a channel of 0.5
        // becomes 0.3 on a band and 0.425 on a brim.
        if (auto* image = part.GetComponent<eng::Image>())
            image->SetColor(glm::vec4(glm::vec3(skin.hatColor) * shade, 1.0f));
    }
}

void SkinShop::Describe(eng::Fields<SkinShop>& f) {
    f.Add("upgradesTab", &SkinShop::upgradesTab)
        .Add("skinsTab", &SkinShop::skinsTab)
        .Add("upgrades", &SkinShop::upgrades)
        .Add("skins", &SkinShop::skins)
        .Add("cards", &SkinShop::cards)
        .Add("previousPage", &SkinShop::previousPage)
        .Add("nextPage", &SkinShop::nextPage)
        .Add("card", &SkinShop::card)
        .Add("perPage", &SkinShop::perPage)
        .Add("spacing", &SkinShop::spacing)
        .Method("UpgradesTab", &SkinShop::UpgradesTab)
        .Method("SkinsTab", &SkinShop::SkinsTab)
        .Method("PreviousPage", &SkinShop::PreviousPage)
        .Method("NextPage", &SkinShop::NextPage)
        .Method("SkinButton", &SkinShop::SkinButton);
}

// Starts on the upgrades; ShowTab returns before Build in that case, so no card is made until the
// skins are asked for.
void SkinShop::OnStart() {
    ShowTab(false);
}

void SkinShop::UpgradesTab() {
    ShowTab(false);
}

void SkinShop::SkinsTab() {
    ShowTab(true);
}

bool SkinShop::SkinsShown() const {
    return skins && skins->activeSelf();
}

// Rounds up: 9 cards at 4 a page give (9 + 3) / 4 = 3 pages. Without cards the answer is still 1,
// which keeps the range Refresh clamps page_ to valid (0 to 0). A perPage of zero or less counts
// as 1, so the division holds.
int SkinShop::Pages() const {
    const int n = int(made_.size());
    const int per = std::max(perPage, 1);
    return std::max((n + per - 1) / per, 1);
}

void SkinShop::PreviousPage() {
    if (page_ <= 0) return;
    --page_;
    Refresh();
}

void SkinShop::NextPage() {
    if (page_ + 1 >= Pages()) return;
    ++page_;
    Refresh();
}

eng::GameObject* SkinShop::CardOf(const std::string& id) const {
    for (const Made& m : made_)
        if (m.id == id) return m.object.Get();
    return nullptr;
}

// The parameter hides the member of the same name, hence this->skinsTab for the button.
void SkinShop::ShowTab(bool skinsTab) {
    for (const auto& entry : upgrades) Show(entry.Get(), !skinsTab);
    Show(skins.Get(), skinsTab);
    SetTabColour(upgradesTab, !skinsTab);
    SetTabColour(this->skinsTab, skinsTab);
    if (!skinsTab) return;
    // Cards are built once. While none could be made, each opening of the tab tries again.
    if (made_.empty()) {
        Build();
        // Opens on the page of the skin worn.
        const std::string worn = Wardrobe::Worn().id;
        // With 4 a page, a worn skin at index 6 opens page 1, the second. If no card matches,
        // page_ stays as it was.
        for (size_t i = 0; i < made_.size(); ++i)
            if (made_[i].id == worn) page_ = int(i) / std::max(perPage, 1);
    }
    Refresh();
}

void SkinShop::Build() {
    if (!cards || !card) return;
    for (const auto& skin : SkinCatalogue::All()) {
        eng::GameObject* made = eng::Instantiate(card, &cards->transform());
        if (!made) {
            eng::Log::Warning("SkinShop: the skin card cannot be made");
            return;
        }
        made->name = "SkinCard_" + skin->id;
        DressCard(*made, *skin);
        if (eng::GameObject* name = Child(*made, "Name"))
            if (auto* text = name->GetComponent<eng::Text>())
                text->SetKeyed(SkinCatalogue::NameKey(skin->id));
        // The figures breathe, each a little after the one before it; under
        // reduced motion they stand still.
        if (eng::GameObject* figure = Child(*made, "Figure");
            figure && !GameSettings::ReduceMotion())
            eng::Tweens::LocalMoveAxis(figure->transform(), 1, 5.0f, 0.6f)
                .SetRelative()
                .SetEase(eng::Ease::InOutSine)
                .SetLoops(-1, eng::LoopType::Yoyo)
                .SetDelay(0.15f * float(made_.size() % size_t(std::max(perPage, 1))));
        // The call is bound by name: these strings must match the component's name and the
        // "SkinButton" entry in Describe. The skin's id travels with the call, so one method
        // serves all the cards.
        if (auto* button = made->GetComponent<eng::Button>())
            button->AddCall(&gameObject(), "SkinShop", "SkinButton", skin->id);
        // Added last, because the delay above reads made_.size() as this card's own index: at 4 a
        // page, index 5 is slot 1 and starts 0.15 s late.
        made_.push_back({skin->id, made});
    }
    // The balance decides which prices read as too high.
    eng::Ref<SkinShop> self = this;
    // The listener holds a checked reference instead of a bare pointer, so an event arriving after
    // the shop is gone does nothing. Hidden cards are skipped, since ShowTab refreshes them when
    // the tab opens.
    money_ = GameEvents::Listen<MoneyChanged>([self](const MoneyChanged&) {
        if (self && self->SkinsShown()) self->Refresh();
    });
}

void SkinShop::Refresh() {
    page_ = std::clamp(page_, 0, Pages() - 1);
    const int per = std::max(perPage, 1);
    EX_GameManager* gm = EX_GameManager::Instance();
    // Without a game manager the balance counts as 0, so any price above zero reads as too high.
    const float money = gm ? gm->Money() : 0.0f;
    const std::string worn = Wardrobe::Worn().id;
    const int first = page_ * per;
    for (int i = 0; i < int(made_.size()); ++i) {
        eng::GameObject* go = made_[size_t(i)].object.Get();
        if (!go) continue;
        go->SetActive(i >= first && i < first + per);
        // Slots are centred around the parent's anchor: at 4 a page and a spacing of 224 they
        // stand at -336, -112, 112 and 336. The slot comes from the index, so a last page that is
        // not full fills from the left and is not centred again.
        if (auto* rect = go->GetComponent<eng::UIRect>())
            rect->anchoredPosition = {(float(i % per) - float(per - 1) * 0.5f) * spacing, 0.0f};
        const std::string& id = made_[size_t(i)].id;
        const Skin* skin = SkinCatalogue::Find(id);
        const bool owned = Wardrobe::Owns(id);
        // The marks exclude one another: the worn skin has its frame and mark, another owned one
        // the owned mark, and one not owned its coin and price.
        Show(Child(*go, "WornFrame"), id == worn);
        Show(Child(*go, "Worn"), id == worn);
        Show(Child(*go, "Owned"), owned && id != worn);
        Show(Child(*go, "Coin"), !owned);
        eng::GameObject* price = Child(*go, "Price");
        Show(price, !owned);
        if (auto* text = price ? price->GetComponent<eng::Text>() : nullptr; text && skin) {
            text->SetText(std::to_string(skin->price));
            // A price equal to the balance is affordable and keeps the normal colour.
            text->SetColor(float(skin->price) > money ? kPriceTooHigh : kPrice);
        }
    }
    Show(previousPage.Get(), page_ > 0);
    Show(nextPage.Get(), page_ + 1 < Pages());
}

// Wears an owned skin or tries to buy one that is not. Only wearing and a completed purchase reach
// the punch and the Refresh at the end; the other outcomes return with the card unchanged.
void SkinShop::SkinButton(const std::string& id) {
    EX_GameManager* gm = EX_GameManager::Instance();
    eng::GameObject* pressed = CardOf(id);
    // Rejects unknown ids here, which is why the price can be read below without another null
    // check.
    if (!gm || !SkinCatalogue::Find(id)) return;
    if (Wardrobe::Owns(id)) {
        Wardrobe::Wear(id);
    } else {
        switch (Wardrobe::Buy(id, gm->wallet())) {
            case Wardrobe::Bought::Done:
                GameEvents::Raise(SkinBought{id, float(SkinCatalogue::Find(id)->price)});
                break;
            case Wardrobe::Bought::TooPoor:
                if (EX_UIManager* ui = EX_UIManager::Instance(); ui && pressed)
                    ui->NeedMoney(pressed->transform());
                return;
            case Wardrobe::Bought::AlreadyOwned:
            case Wardrobe::Bought::Unknown:
                return;
        }
    }
    if (pressed) {
        // Rewound first, so that pressing again during a punch starts from the card's resting
        // scale instead of adding to a half-finished one.
        eng::Tweens::Rewind(pressed->transform());
        eng::Tweens::PunchScale(pressed->transform(), glm::vec3(0.1f * GameSettings::MotionSwing()),
                                0.5f, 10, 1.0f);
    }
    Refresh();
}
