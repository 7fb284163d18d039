#pragma once
// The level events sent to the publisher's analytics service: started,
// completed and failed, each with the level number shown to the player
// (the running level number + 1) and no further parameters.
namespace LevelEvents {

void Started(int shownLevelNumber);
void Completed(int shownLevelNumber);
void Failed(int shownLevelNumber);

}  // namespace LevelEvents
