#pragma once
// A short pop over the player of what a gate or a pour changed ("尺寸 +20",
// "力量 -10"), from the value the gate or the bucket applies: it rises and fades
// in under a second. The words are text keys the pop's template names (the
// shop's names of size and strength), so they follow the language.
#include <string>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "track/GateSkills.h"

class ChangePop : public eng::Component {
  public:
    static constexpr float kSeconds = 0.9f;
    static constexpr float kRise = 0.9f;  // world units

    std::string sizeWord;  // text keys
    std::string strengthWord;
    eng::Ref<eng::Text> label;

    // Shows the change to `kind` by `value` (the gate's number: +20 adds 0.2) and starts the pop.
    void Show(GateSkills kind, int value);
    // "word +20", "word -10".
    static std::string TextFor(const std::string& word, int value);

    static void Describe(eng::Fields<ChangePop>& f);
};

namespace ChangePops {

// Pops over the player at every gate and pour, for the whole run;
// RegisterGameComponents calls it.
void Install();

}  // namespace ChangePops
