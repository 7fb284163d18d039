#pragma once
// The device's own wish for less motion on screen (a browser's
// prefers-reduced-motion), told by the shell before the first scene is built.
// The game's reduce-motion setting follows it until the player sets one.
// Headless runs and the native window report none.
namespace eng::MotionPreference {

void SetDeviceReduced(bool reduced);
bool DeviceReduced();

}  // namespace eng::MotionPreference
