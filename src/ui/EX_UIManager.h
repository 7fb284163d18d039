#pragma once
// This game's user-interface manager: the level panels of its base, the money
// display (balance, icon, earnings label), the banking and count-up of a level's
// earnings after a win, and the upgrade shop. Reached as EX_UIManager::Instance().
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "framework/GameEvents.h"
#include "platform/assets/TemplateRef.h"
#include "ui/UIManager.h"

namespace eng {
class Button;
class Transform;
}  // namespace eng

class EX_UIManager : public UIManager<EX_UIManager> {
  public:
    // One upgrade of the shop; Level and Cost are computed, the rest set in the scene.
    struct IncsInfo {
        std::string Id;  // "Income", "力量" or "尺寸"; with "Level" appended, its key
        int Level = 1;
        int MaxLevel = 1;
        float Cost = 0.0f;  // price of the next level
        eng::Ref<eng::Button> IncButton;
        eng::Ref<eng::GameObject>
            DisabledButton;  // cover shown while the price exceeds the balance
        eng::Ref<eng::GameObject> Icon;
        eng::Ref<eng::GameObject> MoneyIcon;  // the money sign beside the price
        eng::Ref<eng::Text> CostText;
        eng::Ref<eng::Text> LevelText;
        eng::Ref<eng::Text> DisabledCostText;
        std::vector<float> IncCosts;  // entry k: from level k + 1 to k + 2; the last repeats

        static void Describe(eng::Fields<IncsInfo>& f);
    };

    // The money display's resting colour, (49, 73, 96, 255) out of 255.
    static constexpr glm::vec4 kMoneyTextColor{49.0f / 255.0f, 73.0f / 255.0f, 96.0f / 255.0f,
                                               1.0f};

    eng::Ref<eng::Text> MoneyText;
    eng::Ref<eng::Text> CurrencyText;  // earnings on the level-complete panel
    eng::Ref<eng::Image> MoneyIcon;
    eng::Ref<eng::GameObject> MoneyPos;
    eng::Ref<eng::GameObject> SecondPhaseTutorial;

  private:
    eng::Ref<eng::GameObject> _incrementals;  // the shop panel

  public:
    eng::TemplateRef UpgradeParticle;

  private:
    std::vector<IncsInfo> _incrementalsInfo;

  public:
    // Starts listening: the money display follows the wallet, the second
    // phase's hint shows when the player takes a wall.
    void OnCreate() override;
    void OnStart() override;

    // Buys the next level of the entry with this id (buy buttons pass their entry's id).
    void IncButton(const std::string& id);
    // Slides the shop down by 200 and hides it (the start of the level).
    void CloseIncrementals();
    // Banks the level's earnings through the wallet (times Income once more) and
    // counts them up on the level-complete panel from 0.8 s to 2.3 s.
    void SetCurrency();
    // Compact money text ("1.5K", "2.35M", "999") into a label.
    void SetMoney(float money, eng::Text* text);
    // The same with "$" in front.
    void SetValue(float value, eng::Text* text);
    // Replays the authored bumps of the money icon and the money label.
    void RestartMoneyAnimations();
    // The want of money: the pressed button shakes, the money display flashes red,
    // the warning haptic plays (the upgrades and the skins tab).
    void NeedMoney(eng::Transform& button);

    void NextLevelButton() override;
    void ReviveButton() override;
    void ReplayButton() override;
    void PlayButton() override;

    const std::vector<IncsInfo>& Incrementals() const { return _incrementalsInfo; }
    eng::GameObject* IncrementalsPanel() const { return _incrementals.Get(); }

    static void Describe(eng::Fields<EX_UIManager>& f);

  private:
    void SetIncrementals();
    // The last entry with this id; the first entry when none matches (null for an empty shop).
    IncsInfo* FindInc(const std::string& id);
    void IncomeUpgrade();
    void StrengthUpgrade();
    void SizeUpgrade();
    // Charges the entry's price and stores its next level.
    void Upgrade(const std::string& id);

    GameEvents::Subscription moneyShown_;
    GameEvents::Subscription wallEntered_;
};

// Adds the interface's part of the state dump; RegisterGameComponents calls it.
void AddUiStateDump();
