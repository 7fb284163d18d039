#pragma once
// The keyboard's way into the controls of a player's own game (Input::PlayerKeys):
// one pressable button at a time has the focus, shown a little larger; Tab and
// the down key move it on, the up key back (top to bottom, then left to right),
// and Space or Enter presses it. Where the focus has gone (its button hidden or
// covered) it goes to the first button marked `keyDefault` that can be pressed
// now: the start of the run, the next level, resume, retry, close.
namespace eng {

class Button;

namespace KeyFocus {

// Called by UI::ProcessInput every frame, paused ones included.
void Process();
// The button with the focus, or null.
Button* Focused();
// Drops the focus (engine clear).
void Reset();

}  // namespace KeyFocus

}  // namespace eng
