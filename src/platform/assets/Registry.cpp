#include "platform/assets/Registry.h"

namespace eng {

Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

void Registry::Add(ComponentType type) {
    types_[type.name] = std::move(type);
}

const ComponentType* Registry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, type] : types_) out.push_back(name);
    return out;
}

}  // namespace eng
