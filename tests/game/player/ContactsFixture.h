#pragma once
// A small level for the player's contacts: the player fixture plus the game
// manager holding the player, a camera on its rig at the running view, and
// helpers for a grown soap stack and for simple track objects built in code.
#include <string>

#include "PlayerFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"
#include "track/I_Interactable.h"

// Stands in for an obstacle's contract in fixtures: its touch knocks the player back.
class KnockingObject : public eng::Component, public I_Interactable {
  public:
    int interactions = 0;
    void Interact(PlayerController* player) override {
        ++interactions;
        player->KickBack(&gameObject());
    }
};

class ContactsFixture : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        eng::Haptics::Reset();
        EX_GameManager* gm = Manager();
        eng::Engine& engine = eng::Engine::Get();
        eng::GameObject* rig = engine.CreateObject("CameraRig");
        camera = engine.CreateObject("Main Camera", &rig->transform());
        camera->tag = "MainCamera";
        camera->transform().localPosition = {2.03f, 7.65f, -6.14f};
        camera->transform().SetLocalEulerAngles({32.884f, -11.108f, 0.0f});
        MakePlayer();
        ASSERT_NE(player, nullptr);
        gm->PlayerController = player;
        Frame();  // started: the rigid body is cached
        // The manager's start asks for a level catalogue this fixture does not have.
        ASSERT_LE(eng::Log::Count(eng::LogLevel::Error), 1);
        eng::Log::Clear();
    }

    Soaps& Column(int c) { return player->_soaps[c]; }
    const CollectingSoap& Layout(int c) { return player->CurrentSqueegee().CollectingSoaps[c]; }
    // The active tier's money per tick, as a designer would have set it.
    void SetMoneyEarn(float moneyEarn) {
        Squeegees tier = player->CurrentSqueegee();
        tier.MoneyEarn = moneyEarn;
        player->Tier().Take(tier);
    }

    // Column c holding `amount` of `type`, its blocks at the tier's full layout
    // (or the mid soap only, without side soaps).
    void Grow(int c, float amount, SoapGroundType type = SoapGroundType::Size, bool sides = true) {
        Soaps& s = Column(c);
        s.SoapType = type;
        s.SoapAmount = amount;
        s.MidSoap->transform().localScale = Layout(c).MidSoapScale;
        for (auto& side : s.SideSoaps) {
            side->SetActive(sides);
            side->transform().localScale = sides ? Layout(c).SideSoapsScale : glm::vec3(0.0f);
        }
    }

    // A trigger box at a world position; optional tag.
    eng::GameObject* MakeBox(const std::string& name, const glm::vec3& at, const glm::vec3& size,
                             const std::string& tag = "Untagged") {
        eng::GameObject* go = eng::Engine::Get().CreateObject(name);
        go->tag = tag;
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->SetSize(size);
        return go;
    }

    void RunFor(float seconds) { Frame(int(seconds / kDt + 0.5f)); }

    eng::GameObject* camera = nullptr;
};
