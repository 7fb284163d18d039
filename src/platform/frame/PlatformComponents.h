#pragma once
// The engine layer's component types (media, physics, UI), registered by name
// for the loader, and its services' parts of the state dump and checks of their
// asset folders. Every program calls this once at start-up, before a scene or
// template is read: registration is a call, so a type that is not linked in is a
// link error rather than an "unknown component type" at load, and nothing rests
// on a static initialiser that a static library would leave out.
namespace eng {

void RegisterPlatformComponents();

}  // namespace eng
