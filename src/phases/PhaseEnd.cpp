/*
 * Ends the wall phase by passing the parent wall's transform to a player who is on the wall.
 */
#include "phases/PhaseEnd.h"

#include "phases/SecondPhaseController.h"
#include "player/PlayerController.h"

void PhaseEnd::Interact(PlayerController* player) {
    if (!player || !player->Phase().OnWall()) return;
    if (auto* wall = gameObject().GetComponentInParent<SecondPhaseController>())
        player->ExitPhase(&wall->transform());
}
