/*
 * Turns gate and bucket events into short labels that rise and fade over the player. Install's
 * listeners call Pop, which builds the label from its template, parents it to the player and calls
 * Show; Show sets the words and colour and starts two tweens, the second of which destroys the
 * object when it ends.
 */
#include "effects/ChangePop.h"

#include <cmath>

#include "framework/EX_GameManager.h"
#include "framework/GameEvents.h"
#include "platform/assets/LoadContext.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextTable.h"
#include "player/PlayerController.h"
#include "ui/GameSettings.h"

void ChangePop::Describe(eng::Fields<ChangePop>& f) {
    f.Add("sizeWord", &ChangePop::sizeWord)
        .Add("strengthWord", &ChangePop::strengthWord)
        .Add("label", &ChangePop::label);
}

std::string ChangePop::TextFor(const std::string& word, int value) {
    std::string number = std::to_string(value);
    // Negative numbers already carry their sign from to_string.
    if (value >= 0) number.insert(number.begin(), '+');
    return word + " " + number;
}

void ChangePop::Show(GateSkills kind, int value) {
    eng::Text* text = label.Get();
    if (!text) return;
    text->SetText(
        TextFor(eng::TextTable::Get(kind == GateSkills::Size ? sizeWord : strengthWord), value));
    // Gains in a fresh green, losses in red.
    const glm::vec4 colour =
        value >= 0 ? glm::vec4(0.55f, 1.0f, 0.45f, 1.0f) : glm::vec4(1.0f, 0.42f, 0.36f, 1.0f);
    text->color = colour;
    // Under reduced motion it rises a third as far.
    eng::Tweens::LocalMoveAxis(transform(), 1, kRise * GameSettings::MotionSwing(), kSeconds)
        .SetRelative();
    // The tween outlives this call and the label may be destroyed before it ends, so the callbacks
    // hold Refs and test them instead of keeping raw pointers.
    eng::Ref<eng::Text> ref = text;
    eng::Ref<eng::GameObject> owner = &gameObject();
    eng::Tweens::To<float>(
        text, [ref] { return ref ? ref->color.a : 0.0f; },
        [ref](float a) {
            if (ref) ref->color.a = a;
        },
        0.0f, kSeconds)
        .OnComplete([owner] {
            if (owner) eng::Destroy(owner.Get());
        });
}

namespace ChangePops {

namespace {

// Pops `value` of `kind` over the player; `slot` lifts a second pop of the same moment.
void Pop(GateSkills kind, int value, int slot) {
    // No change, no pop: a bucket that alters only one of the two skills shows a single label.
    if (value == 0) return;
    EX_GameManager* gm = EX_GameManager::Instance();
    PlayerController* player = gm ? gm->PlayerController.Get() : nullptr;
    if (!player) return;
    eng::LoadContext ctx("change pop");
    const eng::TemplateRef tpl = eng::LoadTemplate("templates/change_pop.json", ctx);
    if (!ctx.ok() || !tpl) {
        eng::Log::Warning("change pop: " + (ctx.errors().empty() ? "" : ctx.errors().front()));
        return;
    }
    // Above the head, leaning back toward the camera behind and above.
    const glm::vec3 at =
        player->transform().position() + glm::vec3(0.0f, 2.9f + 0.75f * slot, 0.0f);
    eng::GameObject* go = eng::Instantiate(tpl, at, eng::EulerToQuat({35.0f, 0.0f, 0.0f}));
    if (!go) return;
    // Parented before Show, because the rise is a relative move in local space; the label then
    // travels with the running player.
    go->transform().SetParent(&player->transform(), true);
    if (auto* pop = go->GetComponent<ChangePop>()) pop->Show(kind, value);
}

int Points(float amount) {
    return int(std::lround(amount * 100.0f));
}

}  // namespace

void Install() {
    static const GameEvents::Subscription subscriptions[] = {
        GameEvents::Listen<GatePassed>([](const GatePassed& e) { Pop(e.kind, e.value, 0); }),
        GameEvents::Listen<BucketFilled>([](const BucketFilled& e) {
            Pop(GateSkills::Size, Points(e.size), 0);
            // With a size change too, strength takes slot 1 and sits at 3.65 above the player
            // instead of 2.9, so the two labels don't overlap.
            Pop(GateSkills::Strength, Points(e.strength), e.size != 0.0f ? 1 : 0);
        }),
    };
}

}  // namespace ChangePops
