/*
 * Dresses a gate for its skill and value, applies the value when the player passes, and lets the
 * value be raised during play. `_skill` picks both the look and the quality changed, and
 * `_increase` holds whole hundredths. SetGate sets the first look, IncreaseGate changes number and
 * look later, and Upgrade uses whatever `_increase` holds at that moment.
 */
#include "track/Gate.h"

#include <charconv>
#include <memory>

#include "framework/EX_GameManager.h"
#include "framework/GameEvents.h"
#include "platform/assets/Registry.h"
#include "platform/core/Gcc12Quirks.h"
#include "platform/core/Log.h"
#include "platform/media/Animation.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerController.h"
#include "ui/TextKeys.h"

void Gate::Describe(eng::Fields<Gate>& f) {
    f.Add("_skill", &Gate::_skill)
        .Add("_increase", &Gate::_increase)
        .Add("_nameText", &Gate::_nameText)
        .Add("_increaseText", &Gate::_increaseText)
        .Add("_columns", &Gate::_columns)
        .Add("_centerImages", &Gate::_centerImages)
        .Add("_columnMaterials", &Gate::_columnMaterials)
        .Method("Upgrade", &Gate::Upgrade)
        .Method("IncreaseGate", &Gate::IncreaseGateBinding);
}

// "+" before the number trips a GCC 12 false positive (see Gcc12Quirks.h).
SUDSRUN_GCC12_FALSE_POSITIVE_BEGIN
std::string Gate::ValueText(int value) {
    // to_string writes the minus itself, so only zero and above need a sign put in front.
    return (value >= 0 ? "+" : "") + std::to_string(value);
}
SUDSRUN_GCC12_FALSE_POSITIVE_END

void Gate::SetColumns(int index) {
    // An index without a material leaves the columns as they are.
    if (index < 0 || index >= int(_columnMaterials.size())) return;
    for (auto& column : _columns)
        if (column)
            if (auto* r = column->GetComponent<eng::Renderer>())
                r->SetSharedMaterial(_columnMaterials[index]);
}

// Only switches an image on; hiding the others is left to the caller.
void Gate::ShowImage(int index) {
    if (index >= 0 && index < int(_centerImages.size()) && _centerImages[index])
        _centerImages[index]->SetActive(true);
}

void Gate::SetGate() {
    if (_nameText)
        _nameText->SetKeyed(_skill == GateSkills::Size ? TextKeys::kGateSize
                                                       : TextKeys::kGateStrength);
    if (_increaseText) _increaseText->text = ValueText(_increase);
    const int k = _skill == GateSkills::Size ? 1 : 0;
    SetColumns(k);
    ShowImage(k);
    // Runs after the skill's own look, so the columns end with material 3 when the value is 0 or
    // less.
    if (_increase <= 0) {
        SetColumns(3);
        ShowImage(3);
    }
}

void Gate::Upgrade() {
    PlayerController* player = EX_GameManager::Instance()->PlayerController.Get();
    if (player) {
        // Hundredths become a fraction: 15 passes 0.15, and -20 passes -0.2, which lowers the
        // quality.
        if (_skill == GateSkills::Size)
            player->SetSize(float(_increase) / 100.0f, false);
        else
            player->SetStrength(float(_increase) / 100.0f, false);
    }
    // Stops the gate from being passed again while it sinks.
    if (auto* collider = gameObject().GetComponentInChildren<eng::Collider>())
        collider->SetEnabled(false);
    // Relative, so the gate sinks 10 units from its own height, wherever it was placed.
    eng::Tweens::LocalMoveAxis(transform(), 1, -10.0f, 1.0f).SetRelative();
    if (player)
        if (auto* animation = player->GetComponent<eng::Animation>()) animation->Play();
    // Raised after the player has changed, and also when there is no player, so listeners hear of
    // the passing either way.
    GameEvents::Raise(
        GatePassed{_skill, _increase, float(_increase) / 100.0f, transform().position()});
}

void Gate::IncreaseGate(int value) {
    const int old = _increase;
    // The new value counts at once; only the label takes time. From 10 with 5 added, a player
    // passing during the count gets 15.
    _increase = old + value;
    // Each count runs on its own value, from the old number to the new one.
    auto shown = std::make_shared<int>(old);
    eng::Ref<eng::Text> label = _increaseText;
    eng::Tweens::To<int>(
        _increaseText.Get(), [shown] { return *shown; },
        [shown, label](int v) {
            *shown = v;
            if (label) label->text = ValueText(v);
        },
        _increase, 0.5f);
    // Puts back a pulse still running before the next begins; the new one is relative, so quick
    // hits would otherwise start from a swollen scale.
    eng::Tweens::Rewind(transform());
    // Two yoyo loops: 0.15 larger in 0.1 s, then back in another 0.1 s.
    eng::Tweens::Scale(transform(), glm::vec3(0.15f), 0.1f)
        .SetRelative()
        .SetLoops(2, eng::LoopType::Yoyo);
    // A gate at -20 raised by 25 reaches 5 and takes its skill's look; one still below zero keeps
    // the look it had.
    if (_increase >= 0) {
        const int k = _skill == GateSkills::Size ? 1 : 0;
        SetColumns(k);
        // All images go off first, because ShowImage does not hide the one shown before.
        for (auto& image : _centerImages)
            if (image) image->SetActive(false);
        ShowImage(k);
    }
    eng::Haptics::Play(eng::HapticPreset::MediumImpact);
}

void Gate::IncreaseGateBinding(const std::string& value) {
    int amount = 0;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, amount);
    // The whole text must be the number: "5x" stops early, an empty text or one too big for int
    // sets an error, and "+5" fails because from_chars takes no plus sign.
    if (ec != std::errc() || ptr != end) {
        eng::Log::Error("Gate \"" + gameObject().name +
                        "\": IncreaseGate needs a whole number, not \"" + value + "\"");
        return;
    }
    IncreaseGate(amount);
}
