/*
 * Keeps the one table of component types that registration fills and the loader searches by name.
 */
#include "platform/assets/Registry.h"

namespace eng {

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

void Registry::Add(ComponentType type) {
    type.fieldIndex.clear();
    for (size_t i = 0; i < type.fields.size(); ++i) type.fieldIndex.emplace(type.fields[i].name, i);
    // Map nodes do not move, so the pointers in byName_ stay valid as types are added; registering
    // a name again overwrites the same node.
    ComponentType& stored = types_[type.name];
    stored = std::move(type);
    byName_[stored.name] = &stored;
}

const ComponentType* Registry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, type] : types_) out.push_back(name);
    return out;
}

}  // namespace eng
