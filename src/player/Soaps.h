#pragma once
// One soap column of the player's stack: its kind, its amount (0 empty, 1 full)
// and the blocks and effects that show it. Columns are used by reference: the
// player's list holds them and operations take the entry itself.
#include <vector>

#include "platform/assets/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/media/ParticleSystem.h"
#include "track/SoapGroundType.h"

struct Soaps {
    SoapGroundType SoapType = SoapGroundType::Null;
    float SoapAmount = 0.0f;
    eng::Ref<eng::GameObject> MidSoap;
    // 0: the right block, 1: the left one; each has a child 0 where its effects sit.
    std::vector<eng::Ref<eng::GameObject>> SideSoaps;
    // 0: at the mid soap, 1: at the right side soap, 2: at the left side soap.
    std::vector<eng::Ref<eng::ParticleSystem>> BubblesParticles;
    // 0: at the right side soap, 1: at the left side soap.
    std::vector<eng::Ref<eng::ParticleSystem>> SoapParticles;

    static void Describe(eng::Fields<Soaps>& f) {
        f.Add("SoapType", &Soaps::SoapType)
            .Add("SoapAmount", &Soaps::SoapAmount)
            .Add("MidSoap", &Soaps::MidSoap)
            .Add("SideSoaps", &Soaps::SideSoaps)
            .Add("BubblesParticles", &Soaps::BubblesParticles)
            .Add("SoapParticles", &Soaps::SoapParticles);
    }
};
