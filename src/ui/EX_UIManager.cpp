/*
 * Runs the game's screens: the money labels, the upgrade shop, the end-of-level earnings count and
 * a state dump for the runner. SetIncrementals reads the stored levels into the shop entries and
 * works out prices, and IncButton buys from those cached values, so it must run before a purchase
 * and again after it. A purchase goes from IncButton to the upgrade method for its id, which calls
 * Upgrade to take the money and raise the level and then applies the effect. Balance changes
 * arrive through a listener set up in OnCreate. Callbacks that can outlive a call hold a Ref and
 * check it before use.
 */
#include "ui/EX_UIManager.h"

#include <cmath>
#include <memory>

#include "effects/CalmMotion.h"
#include "framework/EX_GameManager.h"
#include "framework/MoneyFormat.h"
#include "framework/SharedRun.h"
#include "framework/StoreKeys.h"
#include "framework/StoredNumbers.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/media/Animation.h"
#include "platform/services/Haptics.h"
#include "platform/services/StateDump.h"
#include "platform/services/StorePrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "player/PlayerController.h"
#include "ui/CheatManager.h"
#include "ui/GameSettings.h"
#include "ui/StartControl.h"
#include "ui/TextKeys.h"

namespace {

// An unassigned reference is ignored, so callers can pass optional scene objects directly.
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Needs the whole parent chain to be active: a panel switched on under a hidden parent counts as
// not visible.
bool Visible(const eng::Ref<eng::GameObject>& go) {
    return go && go->activeInHierarchy();
}

void RestartAuthoredAnimation(eng::GameObject* go) {
    if (!go) return;
    if (auto* anim = go->GetComponent<eng::Animation>()) anim->Play();
}

std::string TextOf(const eng::Ref<eng::Text>& text) {
    return text ? text->text : std::string();
}

}  // namespace

// The runner's --dump-state part of the user interface: which panels show and
// what the money labels and the shop's prices read.
void AddUiStateDump() {
    // The manager is looked up at each dump rather than captured here, so the dump follows scene
    // reloads. With no active manager the part is a null JSON value.
    eng::StateDump::Add("ui", [] {
        auto* ui = eng::Engine::Get().FindFirstActive<EX_UIManager>();
        if (!ui) return nlohmann::json();
        nlohmann::json panels = nlohmann::json::array();
        // The null entry stands for the shop, whose object is reached through IncrementalsPanel()
        // instead of a public reference; the loop below treats it separately.
        const std::pair<const char*, const eng::Ref<eng::GameObject>*> named[] = {
            {"playUi", &ui->playUi},
            {"shop", nullptr},
            {"levelCompletePanel", &ui->levelCompletePanel},
            {"nextLevelButton", &ui->nextLevelButton},
            {"confetti", &ui->confetti},
            {"revivePanel", &ui->revivePanel},
            {"gameOverPanel", &ui->gameOverPanel},
            {"SecondPhaseTutorial", &ui->SecondPhaseTutorial},
        };
        for (const auto& [name, ref] : named) {
            const bool on =
                ref ? Visible(*ref)
                    : (ui->IncrementalsPanel() && ui->IncrementalsPanel()->activeInHierarchy());
            if (on) panels.push_back(name);
        }
        if (eng::Engine::Get().FindFirstActive<StartControl>()) panels.push_back("start");
        if (auto* cheat = eng::Engine::Get().FindFirstActive<CheatManager>();
            cheat && Visible(cheat->CheatPanel))
            panels.push_back("CheatPanel");
        int stars = 0;
        for (const auto& star : ui->stars) stars += Visible(star) ? 1 : 0;
        nlohmann::json prices = nlohmann::json::object();
        // Keyed by Id, so entries sharing an Id would leave just the last one's price. These are
        // the labels' texts, which read as the maximum label once an upgrade is full.
        for (const auto& inc : ui->Incrementals()) prices[inc.Id] = TextOf(inc.CostText);
        return nlohmann::json{{"panels", panels},
                              {"stars", stars},
                              {"money", TextOf(ui->MoneyText)},
                              {"earnings", TextOf(ui->CurrencyText)},
                              {"prices", prices}};
    });
}

void EX_UIManager::IncsInfo::Describe(eng::Fields<IncsInfo>& f) {
    f.Add("Id", &IncsInfo::Id)
        .Add("MaxLevel", &IncsInfo::MaxLevel)
        .Add("IncButton", &IncsInfo::IncButton)
        .Add("DisabledButton", &IncsInfo::DisabledButton)
        .Add("Icon", &IncsInfo::Icon)
        .Add("MoneyIcon", &IncsInfo::MoneyIcon)
        .Add("CostText", &IncsInfo::CostText)
        .Add("LevelText", &IncsInfo::LevelText)
        .Add("DisabledCostText", &IncsInfo::DisabledCostText)
        .Add("IncCosts", &IncsInfo::IncCosts);
}

void EX_UIManager::Describe(eng::Fields<EX_UIManager>& f) {
    f.Base<UIManager<EX_UIManager>>()
        .Add("MoneyText", &EX_UIManager::MoneyText)
        .Add("CurrencyText", &EX_UIManager::CurrencyText)
        .Add("MoneyIcon", &EX_UIManager::MoneyIcon)
        .Add("MoneyPos", &EX_UIManager::MoneyPos)
        .Add("SecondPhaseTutorial", &EX_UIManager::SecondPhaseTutorial)
        .Add("_incrementals", &EX_UIManager::_incrementals)
        .Add("UpgradeParticle", &EX_UIManager::UpgradeParticle)
        .Add("_incrementalsInfo", &EX_UIManager::_incrementalsInfo)
        .Method("IncButton", &EX_UIManager::IncButton)
        .Method("CloseIncrementals", &EX_UIManager::CloseIncrementals)
        .Method("SetCurrency", &EX_UIManager::SetCurrency);
}

// Subscribes before reading the current balance, so no change can slip between the two. The
// listeners capture a Ref, not the bare pointer, and do nothing once the manager is gone.
void EX_UIManager::OnCreate() {
    eng::Ref<EX_UIManager> self = this;
    moneyShown_ = ::Wallet::Listen([self](const MoneyChanged& e) {
        if (self) self->SetMoney(e.shown, self->MoneyText.Get());
    });
    wallEntered_ = GameEvents::Listen<WallEntered>([self](const WallEntered&) {
        if (self && self->SecondPhaseTutorial) self->SecondPhaseTutorial->SetActive(true);
    });
    // The game manager may have shown the balance before this manager listened
    // (looked up, not created: a screen never makes the game's managers).
    if (auto* gm = eng::Engine::Get().FindFirstActive<EX_GameManager>())
        SetMoney(gm->Money(), MoneyText.Get());
}

void EX_UIManager::OnStart() {
    SetIncrementals();
    // A shared level plays on a copy of the store: nothing bought there would be
    // kept, so its start screen has no shop.
    if (SharedRun::Active())
        if (eng::GameObject* shop = _incrementals.Get()) shop->SetActive(false);
}

// Rebuilds each entry's level, price and look from the store and the current balance. Without a
// game manager the balance counts as 0, so each entry with a positive price shows as disabled.
void EX_UIManager::SetIncrementals() {
    EX_GameManager* gm = EX_GameManager::Instance();
    const float money = gm ? gm->Money() : 0.0f;
    for (IncsInfo& inc : _incrementalsInfo) {
        // A level that was never stored counts as 1, the level whose price is the first in the
        // list.
        inc.Level = eng::Prefs::GetInt(StoreKeys::ShopLevel(inc.Id), 1);
        // In 64 bits: a stored level may be any int.
        const long long k = static_cast<long long>(inc.Level) - 1;
        // Level 1 pays the first cost, and levels beyond the list pay the last. With costs 10, 20,
        // 30, level 2 gives k = 1 and costs 20, level 9 gives k = 8 and costs 30, and a stored
        // level of 0 gives k = -1, raised to 0, and costs 10. An empty list makes the upgrade
        // free.
        if (inc.IncCosts.empty())
            inc.Cost = 0.0f;
        else
            inc.Cost = k < static_cast<long long>(inc.IncCosts.size())
                           ? inc.IncCosts[size_t(std::max(k, 0LL))]
                           : inc.IncCosts.back();
        const std::string price = MoneyFormat::Fixed(inc.Cost, "F0");
        if (inc.CostText) inc.CostText->SetText(price);
        if (inc.DisabledCostText) inc.DisabledCostText->SetText(price);
        // A price equal to the balance is still affordable, so the disabled look needs a strictly
        // higher price.
        Show(inc.DisabledButton, inc.Cost > money);
        // Comes after the price texts are set, so that the maximum label replaces the price just
        // written.
        if (inc.Level >= inc.MaxLevel) {
            Show(inc.MoneyIcon, false);
            if (inc.CostText) {
                inc.CostText->SetKeyed(TextKeys::kShopMax);
                // With the money icon hidden, the label moves to local x 0.
                inc.CostText->transform().localPosition.x = 0.0f;
            }
        }
    }
}

// Returns null only for an empty shop. An unknown id gives the first entry, and of entries with
// the same id the last one wins. The pointer refers into _incrementalsInfo, so it holds only while
// that list is not resized.
EX_UIManager::IncsInfo* EX_UIManager::FindInc(const std::string& id) {
    if (_incrementalsInfo.empty()) {
        eng::Log::Warning("EX_UIManager: the shop has no entries");
        return nullptr;
    }
    IncsInfo* found = &_incrementalsInfo.front();
    for (IncsInfo& inc : _incrementalsInfo)
        if (inc.Id == id) found = &inc;
    return found;
}

// The money check comes before the level check, so a press without enough money gives the refusal
// feedback even at the maximum level. A press at the maximum with enough money does nothing.
void EX_UIManager::IncButton(const std::string& id) {
    IncsInfo* inc = FindInc(id);
    EX_GameManager* gm = EX_GameManager::Instance();
    if (!inc || !gm) return;
    if (!gm->wallet().CanAfford(inc->Cost)) {
        if (inc->IncButton) NeedMoney(inc->IncButton->transform());
        return;
    }
    if (inc->Level >= inc->MaxLevel) return;
    // Copied now because SetIncrementals below overwrites inc->Cost with the next level's price,
    // while the Purchase event has to report what was paid.
    const float cost = inc->Cost;
    {
        // Money, level and effect of one purchase are stored together or not at all.
        eng::Prefs::Batch purchase;
        // These ids must match the shop entries' Id texts exactly; they are data keys, not display
        // text to translate.
        if (id == "Income")
            IncomeUpgrade();
        else if (id == "力量")
            StrengthUpgrade();
        else if (id == "尺寸")
            SizeUpgrade();
    }

    if (inc->IncButton) {
        eng::Transform& button = inc->IncButton->transform();
        // Rewinding first puts the button back before the new punch, so quick presses do not build
        // on a half-finished scale.
        eng::Tweens::Rewind(button);
        eng::Tweens::PunchScale(button, glm::vec3(0.1f * GameSettings::MotionSwing()), 0.5f, 10,
                                1.0f);
    }
    if (PlayerController* player = gm->PlayerController.Get()) {
        CalmMotion::HideBurst(gm->InstParticle(UpgradeParticle, player->transform().position()));
        RestartAuthoredAnimation(&player->gameObject());
        // The player's own punch: it leaves the size animation a size purchase
        // just started running, and ends on the bought size.
        eng::Tweens::Rewind(player->transform());
        player->PunchScale(glm::vec3(0.1f), 0.5f, 10, 1.0f);
    }
    // Runs after the batch has closed, so it reads back the new level and prices the next one.
    // Other entries are refreshed too, as the smaller balance may have put them out of reach.
    SetIncrementals();
    // The level sent is the one just reached, the cost the one just paid.
    GameEvents::Raise(Purchase{id, cost, inc->Level});
}

// Feedback for a refused purchase: the button shakes, the balance flashes red and the device gives
// a warning haptic. Nothing is spent or stored. The shake angle scales with MotionSwing(), so a
// factor of 0.5 would turn 5 degrees into 2.5.
void EX_UIManager::NeedMoney(eng::Transform& button) {
    eng::Tweens::Rewind(button);
    eng::Tweens::PunchRotation(button, {0.0f, 0.0f, 5.0f * GameSettings::MotionSwing()}, 1.0f, 10,
                               1.0f);
    if (eng::Text* text = MoneyText.Get()) {
        RestartAuthoredAnimation(&text->gameObject());
        eng::Ref<eng::Text> ref = text;
        // Two yoyo loops of 0.2 seconds go to red and back, 0.4 seconds in all.
        eng::UITweens::Color(*text, {1.0f, 0.0f, 0.0f, 1.0f}, 0.2f)
            .SetLoops(2, eng::LoopType::Yoyo)
            .OnComplete([ref] {
                // Ends on the label's fixed colour, whatever colour the flash started from.
                if (ref && ref->color != kMoneyTextColor) ref->SetColor(kMoneyTextColor);
            });
    }
    eng::Haptics::Play(eng::HapticPreset::Warning);
}

// Takes the cached price and stores the raised level, without checking balance or maximum:
// IncButton does that first, and any other caller must do the same.
void EX_UIManager::Upgrade(const std::string& id) {
    IncsInfo* inc = FindInc(id);
    EX_GameManager* gm = EX_GameManager::Instance();
    if (!inc || !gm) return;
    // Joins the purchase's batch (IncButton); alone, it still keeps money and level together.
    eng::Prefs::Batch batch;
    gm->wallet().Spend(inc->Cost);
    inc->Level = StoredNumbers::Add(inc->Level, 1);
    eng::Prefs::SetInt(StoreKeys::ShopLevel(inc->Id), inc->Level);
}

// The batch here is opened before Upgrade, so the income change is stored together with the money
// and the level. Each purchase adds 0.05, for example from 1.0 to 1.05.
void EX_UIManager::IncomeUpgrade() {
    eng::Prefs::Batch purchase;
    Upgrade("Income");
    if (EX_GameManager* gm = EX_GameManager::Instance()) gm->Income(gm->Income() + 0.05f);
}

void EX_UIManager::StrengthUpgrade() {
    eng::Prefs::Batch purchase;
    // The id has to stay equal to the entry's Id: on a mismatch FindInc would hand back the first
    // entry, and that one would be charged and levelled.
    Upgrade("力量");
    EX_GameManager* gm = EX_GameManager::Instance();
    if (PlayerController* player = gm ? gm->PlayerController.Get() : nullptr)
        player->SetStrength(0.1f, true);
}

// Same pattern as StrengthUpgrade, with the outer batch holding payment, level and the player's
// size change.
void EX_UIManager::SizeUpgrade() {
    eng::Prefs::Batch purchase;
    Upgrade("尺寸");
    EX_GameManager* gm = EX_GameManager::Instance();
    if (PlayerController* player = gm ? gm->PlayerController.Get() : nullptr)
        player->SetSize(0.1f, true);
}

// Slides the shop 200 units down from where it stands over half a second, and deactivates it only
// once the slide is complete, so the motion stays visible.
void EX_UIManager::CloseIncrementals() {
    eng::GameObject* shop = _incrementals.Get();
    if (!shop) return;
    eng::Ref<eng::GameObject> ref = shop;
    eng::Tweens::LocalMoveAxis(shop->transform(), 1, -200.0f, 0.5f)
        .SetRelative()
        .SetEase(eng::Ease::InBack)
        .OnComplete([ref] { Show(ref, false); });
}

void EX_UIManager::SetCurrency() {
    EX_GameManager* gm = EX_GameManager::Instance();
    if (!gm) return;
    const float banked = gm->wallet().Bank();
    // The counted number lives with the tween, which ends with this manager.
    auto counted = std::make_shared<float>(0.0f);
    eng::Ref<EX_UIManager> self = this;
    eng::Tweens::To<float>(
        this, [counted] { return *counted; },
        [counted, self](float v) {
            *counted = v;
            if (self) self->SetMoney(v, self->CurrencyText.Get());
        },
        banked, 1.5f)
        .SetDelay(0.8f);
}

// Used by the balance listener and by the earnings count, so both labels share one compact format.
void EX_UIManager::SetMoney(float money, eng::Text* text) {
    if (text) text->SetText(MoneyFormat::Compact(money));
}

// Like SetMoney, but in the dollar form of the compact format.
void EX_UIManager::SetValue(float value, eng::Text* text) {
    if (text) text->SetText(MoneyFormat::CompactDollar(value));
}

void EX_UIManager::RestartMoneyAnimations() {
    RestartAuthoredAnimation(MoneyIcon ? &MoneyIcon->gameObject() : nullptr);
    RestartAuthoredAnimation(MoneyText ? &MoneyText->gameObject() : nullptr);
}

// This and the three methods below hand over to the base class. The UIManager:: qualifier is
// essential: a plain call would find this same method and recurse without end.
void EX_UIManager::NextLevelButton() {
    UIManager::NextLevelButton();
}

void EX_UIManager::ReviveButton() {
    UIManager::ReviveButton();
}

void EX_UIManager::ReplayButton() {
    UIManager::ReplayButton();
}

void EX_UIManager::PlayButton() {
    UIManager::PlayButton();
}
