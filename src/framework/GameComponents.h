#pragma once
// The game's component types, from every game folder, registered by name for
// the loader, and the game's parts of the state dump and checks of its asset
// folders. Every program that loads the game's scenes calls this once at
// start-up, after eng::RegisterPlatformComponents; a type missing from the list
// fails its loads with "unknown component type", and a type listed but not
// linked in fails the link.
void RegisterGameComponents();
