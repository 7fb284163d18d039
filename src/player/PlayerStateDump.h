#pragma once
// The player's part of the headless runner's state dump (position, size,
// strength, tier, soaps).

// Adds it; RegisterGameComponents calls it.
void AddPlayerStateDump();
