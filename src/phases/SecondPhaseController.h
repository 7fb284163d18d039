#pragma once
// A second-phase wall section. While it waits it gathers soap from the roadside
// buckets in its own bucket (relayed on to the finish) and experience that
// levels its squeegee up; when the player touches it, it hands the player its
// tier, moves the player and the camera onto the wall and, one second later,
// arms its "PhaseEnd" trigger.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/assets/Registry.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/LiquidVolume.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "track/I_Interactable.h"

class SecondPhaseController : public eng::Component, public I_Interactable {
  public:
    // Metres past the wall's position where the player comes back to the road.
    static constexpr float kReturnDistance = 35.0f;

    // One level of the wall's squeegee (not the player's tier record).
    struct Squeegees {
        eng::Ref<eng::GameObject> Squeegee;  // the model shown on the wall at this level
        int Tier = 1;                        // 1-based player tier handed over at this level
        float NeededExp = 1.0f;              // experience to leave this level

        static void Describe(eng::Fields<Squeegees>& f) {
            f.Add("Squeegee", &Squeegees::Squeegee)
                .Add("Tier", &Squeegees::Tier)
                .Add("NeededExp", &Squeegees::NeededExp);
        }
    };

    int _squeegeeLevel = 1;                // 1-based
    eng::Ref<eng::GameObject> _playerPos;  // stand point on the wall
    eng::Ref<eng::GameObject> ExitGround;
    eng::TemplateRef _particle;  // burst where the squeegee stood when taken
    eng::Ref<eng::ParticleSystem> _bucketFoamParticle;
    eng::Ref<eng::ParticleSystem> _bucketBubblesParticle;
    eng::Ref<eng::Image> _expFill;  // the object two levels up is the bar's display
    eng::Ref<eng::Text> _levelText;
    eng::Ref<eng::GameObject> _bucket;      // holds the liquid and an authored animation
    eng::Ref<eng::GameObject> _phaseEnd;    // its collider is armed 1 s after the wall is taken
    std::vector<Squeegees> _squeegeesList;  // lowest first
    Squeegees _currentSqueegee;
    float _currentExp = 0.0f;

    void OnCreate() override;
    void OnStart() override { SetSqueegee(); }
    void OnTriggerEnter(eng::Collider& other) override;

    void SetSqueegee();
    void FillBucket(const glm::vec4& col, float soapAmount);
    void SqueegeeLevelUp(float exp);
    void Interact(PlayerController* player) override;

    // Id of this wall's bucket level animation: every wall fills on its own.
    std::string FillId() const { return gameObject().name + "FillBucket"; }
    eng::LiquidVolume* Liquid() const;

    static void Describe(eng::Fields<SecondPhaseController>& f);
};
