#pragma once
// The haptic feedback that answers the game's events: success on a win, a gate
// passed and a purchase, failure on a loss, a short constant vibration on a
// knock-back. Feedback tied to a frame's work (soap, dirt, money ticks, landed
// coins, stars) is played where that work is done.
namespace GameHaptics {

// Listens for the whole run; RegisterGameComponents calls it.
void Install();

}  // namespace GameHaptics
