#pragma once
// One squeegee tier of the player: its model, the experience that reaches it,
// hand pose, soap-stack layout, effect sizes, money yield and paint brushes.
// A value record; two are equal when every field is.
#include <vector>

#include "platform/assets/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/media/PaintSphere.h"
#include "player/CollectingSoap.h"

struct Squeegees {
    eng::Ref<eng::GameObject> Squeegee;
    float Exp = 0.0f;  // experience needed from the tier before
    float HandScale = 0.0f;
    float HandPosY = 0.0f;
    float SoapsParentPosZ = 0.0f;
    float FoamParticleScale = 0.0f;
    float FoamParticleBurst = 0.0f;
    float MoneyEarn = 0.0f;                       // per money tick, before income
    std::vector<CollectingSoap> CollectingSoaps;  // one per soap column
    std::vector<eng::Ref<eng::PaintSphere>> PaintSpheres;

    bool operator==(const Squeegees&) const = default;

    static void Describe(eng::Fields<Squeegees>& f) {
        f.Add("Squeegee", &Squeegees::Squeegee)
            .Add("Exp", &Squeegees::Exp)
            .Add("HandScale", &Squeegees::HandScale)
            .Add("HandPosY", &Squeegees::HandPosY)
            .Add("SoapsParentPosZ", &Squeegees::SoapsParentPosZ)
            .Add("FoamParticleScale", &Squeegees::FoamParticleScale)
            .Add("FoamParticleBurst", &Squeegees::FoamParticleBurst)
            .Add("MoneyEarn", &Squeegees::MoneyEarn)
            .Add("CollectingSoaps", &Squeegees::CollectingSoaps)
            .Add("PaintSpheres", &Squeegees::PaintSpheres);
    }
};
