// The player's part of the headless runner's state dump.
#include "player/PlayerStateDump.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/services/StateDump.h"
#include "player/PlayerController.h"

namespace {

// Reads the live player; without an active one the result is a JSON null.
nlohmann::json DumpPlayer() {
    PlayerController* p = eng::Engine::Get().FindFirstActive<PlayerController>();
    if (!p) return nullptr;
    const eng::Transform& t = p->transform();
    const glm::vec3 pos = t.position();
    // An explicit array, so that a player without columns gives an empty list and not null.
    nlohmann::json soaps = nlohmann::json::array();
    for (const Soaps& s : p->_soaps)
        soaps.push_back(
            {{"SoapType", SoapGroundTypeName(s.SoapType)}, {"SoapAmount", s.SoapAmount}});
    // Size is the scale as it stands, including a running animation or punch, and tier is -1 when
    // the active tier matches none in the list.
    return {{"position", {pos.x, pos.y, pos.z}},
            {"yaw", t.localEulerAngles().y},
            {"size", t.localScale.x},
            {"strength", p->_carvingStrength},
            {"tier", p->CurrentSqueegeeIndex()},
            {"exp", p->Tier().Experience()},
            {"soaps", soaps}};
}

}  // namespace

void AddPlayerStateDump() {
    eng::StateDump::Add("player", DumpPlayer);
}
