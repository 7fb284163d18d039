/*
 * Keeps a list of named callbacks and runs them at collection time, so a dump shows the state of
 * that moment.
 */
#include "platform/services/StateDump.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace eng {

namespace {
struct Part {
    std::string key;
    std::function<nlohmann::json()> fill;
};
std::vector<Part>& Parts() {
    static std::vector<Part> parts;
    return parts;
}
}  // namespace

void StateDump::Add(const std::string& key, std::function<nlohmann::json()> fill) {
    // A known key gets its callback swapped in place, keeping its turn in the running order.
    for (auto& p : Parts())
        if (p.key == key) {
            p.fill = std::move(fill);
            return;
        }
    Parts().push_back({key, std::move(fill)});
}

nlohmann::json StateDump::Collect() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& p : Parts()) {
        nlohmann::json part = p.fill();
        if (!part.is_discarded()) out[p.key] = std::move(part);
    }
    return out;
}

}  // namespace eng
