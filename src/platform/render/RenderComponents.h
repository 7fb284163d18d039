#pragma once
// The renderer's component types (the camera), registered by name for the
// loader. Called once at start-up beside RegisterPlatformComponents.
namespace eng {

void RegisterRenderComponents();

}  // namespace eng
