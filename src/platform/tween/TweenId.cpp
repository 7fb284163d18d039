// String ids are interned once so that comparing ids on the tween list is one integer compare.
#include "platform/tween/TweenId.h"

#include <unordered_map>

namespace eng {

TweenId::TweenId(std::string_view name) {
    // Never cleared: ids are literals and object names, a bounded set, and a
    // cleared table would let an old id alias a new one.
    static std::unordered_map<std::string, uint32_t> table;
    auto it = table.find(std::string(name));
    if (it == table.end()) it = table.emplace(std::string(name), uint32_t(table.size())).first;
    key_ = (kString << 32) | it->second;
}

}  // namespace eng
