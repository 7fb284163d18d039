/*
 * Passes its own object to the player that touches it.
 */
#include "phases/SoapDebris.h"

#include "player/PlayerController.h"

void SoapDebris::Interact(PlayerController* player) {
    if (player) player->TakeSoapDebris(gameObject());
}
