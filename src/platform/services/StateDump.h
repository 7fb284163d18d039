#pragma once
// Named parts of the headless runner's --dump-state object. Each subsystem adds
// the part it owns; the runner writes them all at the end of a run.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {

class StateDump {
  public:
    // Adds (or replaces) a part: `key` in the dumped object, filled by `fill`; a
    // part that fills a discarded value is left out of that dump.
    static void Add(const std::string& key, std::function<nlohmann::json()> fill);
    // Every part, in the order added.
    static nlohmann::json Collect();
};

}  // namespace eng
