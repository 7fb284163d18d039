/*
 * Keeps a renderer's material slots, each with a flag telling whether its material is this
 * renderer's own copy. The shared setters fill slots with the flag off, while the other getters
 * and setters send them through OwnSlot, which copies once and then hands back that copy.
 */
#include "platform/media/Renderer.h"

#include "platform/assets/Registry.h"

namespace eng {

void Renderer::Describe(Fields<Renderer>& f) {
    f.Set("material", &Renderer::SetSharedMaterial);
    f.Set("materials", &Renderer::SetSharedMaterials);
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (slots_.empty()) slots_.emplace_back();
    slots_[0] = {std::move(m), false};
}

std::vector<MaterialPtr> Renderer::sharedMaterials() const {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    for (auto& s : slots_) out.push_back(s.material);
    return out;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> list) {
    slots_.clear();
    for (auto& m : list) slots_.push_back({std::move(m), false});
}

// The flag is set once the copy is stored, so later calls return the same object. The reference
// points into slots_ and lasts only until that vector grows or is cleared.
MaterialPtr& Renderer::OwnSlot(size_t index) {
    Slot& s = slots_[index];
    if (!s.owned) {
        if (s.material) {
            auto copy = std::make_shared<Material>(*s.material);
            copy->name += " (Instance)";
            s.material = std::move(copy);
        } else {
            s.material = std::make_shared<Material>();
        }
        s.owned = true;
    }
    return s.material;
}

MaterialPtr Renderer::material() {
    if (slots_.empty()) slots_.emplace_back();
    return OwnSlot(0);
}

void Renderer::SetMaterial(const MaterialPtr& m) {
    if (slots_.empty()) slots_.emplace_back();
    // Storing m as not owned makes OwnSlot copy it, even if the slot already held an own copy.
    slots_[0] = {m, false};
    OwnSlot(0);
}

std::vector<MaterialPtr> Renderer::materials() {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) out.push_back(OwnSlot(i));
    return out;
}

void Renderer::SetMaterials(const std::vector<MaterialPtr>& list) {
    slots_.clear();
    for (auto& m : list) slots_.push_back({m, false});
    for (size_t i = 0; i < slots_.size(); ++i) OwnSlot(i);
}

bool Renderer::OwnsMaterial(int index) const {
    return index >= 0 && index < int(slots_.size()) && slots_[size_t(index)].owned;
}

}  // namespace eng
