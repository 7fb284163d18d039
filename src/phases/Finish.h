#pragma once
// The level's finish: a bucket that fills from the walls' relays and from
// caught soap pieces; when the player reaches it, its level (times 100) becomes
// the soap for the run-out and it tips out onto the soap debris.
#include <glm/glm.hpp>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/LiquidVolume.h"
#include "platform/media/ParticleSystem.h"
#include "track/I_Interactable.h"

class Finish : public eng::Component, public I_Interactable {
  public:
    eng::Ref<eng::GameObject> _finishBucket;  // holds the liquid and an authored animation
    eng::Ref<eng::GameObject> _soapDebris;    // tagged "SoapDebris"
    eng::Ref<eng::ParticleSystem> _bucketFoamParticle;
    eng::Ref<eng::ParticleSystem> _bucketBubblesParticle;
    eng::Ref<eng::ParticleSystem> _bucketSpillParticle;

    void OnStart() override;
    void OnTriggerEnter(eng::Collider& other) override;

    void FillFinishBucket(const glm::vec4& col, float soapAmount);
    void Interact(PlayerController* player) override;
    void EmptyBucket();

    eng::LiquidVolume* Liquid() const;

    static void Describe(eng::Fields<Finish>& f);
};
