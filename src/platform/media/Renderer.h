#pragma once
// What every drawn component has: its materials and a switch (the component's
// enabled flag) that hides it. `sharedMaterial` is what the renderer draws with
// and may be shared with other renderers (an asset); `material()` gives this
// renderer its own copy the first time and the same copy afterwards, so that
// changing it leaves the asset and every other renderer alone.
#include <vector>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/media/Material.h"

namespace eng {

class Renderer : public Component {
  public:
    // First material slot (nullptr if the renderer has none).
    MaterialPtr sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0].material; }
    void SetSharedMaterial(MaterialPtr m);
    std::vector<MaterialPtr> sharedMaterials() const;
    void SetSharedMaterials(std::vector<MaterialPtr> list);

    // This renderer's own first material, copied from the shared one on first use
    // (a new default material if the slot is empty). Never null.
    MaterialPtr material();
    // Sets the first slot to this renderer's own copy of `m` (m itself is untouched).
    void SetMaterial(const MaterialPtr& m);
    // Own copies of every slot.
    std::vector<MaterialPtr> materials();
    void SetMaterials(const std::vector<MaterialPtr>& list);
    int materialCount() const { return int(slots_.size()); }
    // True if slot `index` holds this renderer's own copy.
    bool OwnsMaterial(int index = 0) const;

    // Drawn: enabled, on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

    static void Describe(Fields<Renderer>& f);

  private:
    struct Slot {
        MaterialPtr material;
        bool owned = false;
    };
    MaterialPtr& OwnSlot(size_t index);
    std::vector<Slot> slots_;
};

}  // namespace eng
