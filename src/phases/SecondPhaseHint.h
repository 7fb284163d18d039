#pragma once
// The wall's tutorial hint: a full-screen tap area shown when the player takes
// this wall; the tap hides it and starts the player's descent. The player lives
// outside the level's files, so the hint's button reaches it through here.
#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SecondPhaseHint : public eng::Component {
  public:
    eng::Ref<eng::GameObject> _hint;  // the hint's panel, hidden until shown

    // Bound to the wall's trigger (the player takes the wall).
    void Show();
    // Bound to the hint's button.
    void StartSecondPhaseButton();
    // The wall is armed: a finger still down from the track starts the descent as a
    // tap on the hint would (its press began before the hint showed, so the button
    // never sees it). A finger that is up still has to tap.
    void Armed();

    static void Describe(eng::Fields<SecondPhaseHint>& f);
};
