#pragma once
// The level events sent to the publisher's analytics service: started,
// completed and failed, each with the level number shown to the player
// (the running level number + 1) and no further parameters. They answer the
// game's LevelStarted, LevelWon and LevelLost (framework/GameEvents.h).
namespace LevelEvents {

void Started(int shownLevelNumber);
void Completed(int shownLevelNumber);
void Failed(int shownLevelNumber);

// Listens to the game's level events for the whole run; RegisterGameComponents calls it.
void Install();

}  // namespace LevelEvents
