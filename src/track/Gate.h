#pragma once
// A gate on the track: passing it raises (or, for a negative value, lowers) the
// player's size or strength for this level by `_increase` / 100, then it sinks.
// Its value can be raised while the level runs, with a counting label.
#include <string>
#include <vector>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/media/Material.h"
#include "platform/ui/Text.h"
#include "track/GateSkills.h"

class Gate : public eng::Component {
  public:
    GateSkills _skill = GateSkills::Strength;
    int _increase = 0;
    eng::Ref<eng::Text> _nameText;
    eng::Ref<eng::Text> _increaseText;
    std::vector<eng::Ref<eng::GameObject>> _columns;
    // Indexed 0 Strength, 1 Size, 3 a value of 0 or less (2 unused).
    std::vector<eng::Ref<eng::GameObject>> _centerImages;
    std::vector<eng::MaterialPtr> _columnMaterials;

    void OnStart() override { SetGate(); }
    void SetGate();
    // The player passes through (bound to the gate's trigger in the assets).
    void Upgrade();
    void IncreaseGate(int value);

    // "+15", "+0", "-20".
    static std::string ValueText(int value);

    static void Describe(eng::Fields<Gate>& f);

  private:
    void SetColumns(int index);
    void ShowImage(int index);
    // IncreaseGate bound from the assets, its argument written as a whole number.
    void IncreaseGateBinding(const std::string& value);
};
