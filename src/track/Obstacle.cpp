/*
 * Passes the obstacle's own object to the player, whose KickBack handles the touch.
 */
#include "track/Obstacle.h"

#include "player/PlayerController.h"

void Obstacle::Interact(PlayerController* player) {
    if (player) player->KickBack(&gameObject());
}
