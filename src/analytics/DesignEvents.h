#pragma once
// The events level designers read beside the publisher's level events: a
// session's start, each level attempt with its number, each win with its
// seconds and earnings, each purchase with its price. They go to the analytics
// record under the service "design" (docs/analytics.md); every one carries its
// session and the seconds since the process started, so a session's length is
// known up to its last event even when the game is killed.
//
// The session count and each level's attempt count live in the save
// (StoreKeys::kSessions, StoreKeys::Attempts), so they count across restarts.
namespace DesignEvents {

// Listens to the game's events for the whole run; RegisterGameComponents calls it.
void Install();

// Forgets this process's session (the next level start opens a new one); the
// engine's Clear calls it, so each engine run is a session.
void ResetSession();

}  // namespace DesignEvents
