#pragma once
// Operations bound in the assets that run when a collider with a given tag
// begins to touch this object's collider: a gate's passage calls its Upgrade,
// a moving obstacle's contact with the player calls its Hit. The bindings read
// like a button's ("object", "component", "method", "arg").
#include <string>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

class TriggerEvents : public eng::Component {
  public:
    // Tag of the colliders that fire the bindings ("Player" unless set).
    std::string otherTag = "Player";
    eng::ButtonOnClick onTriggerEnter;

    void OnTriggerEnter(eng::Collider& other) override;

    static void Describe(eng::Fields<TriggerEvents>& f);
};
