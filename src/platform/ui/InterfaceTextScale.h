#pragma once
// How much larger than their size the labels of screen-space canvases are drawn
// (the interface's larger-texts setting); world-space labels keep their size.
// 1 unless the game sets it. A label grows only as far as its box still holds
// its text (the renderer measures); drawing only, layouts stay as they are.
namespace eng::InterfaceTextScale {

// Factors below 1 or not finite are taken as 1.
void Set(float factor);
float Get();

}  // namespace eng::InterfaceTextScale
