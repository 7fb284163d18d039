#pragma once
// The UI's share of each frame's input, handled right after input is sampled
// (before any frame hook): pointer presses go to the topmost UI element that takes
// presses, a press and release on the same button presses it, and controls named
// by a trace's "press" lines are pressed. The game asks PointerOverControl() so
// that a press on a control does not also steer or start the run.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

class Button;
class GameObject;

class UI {
  public:
    // This frame's pointer press landed on a UI element that takes presses.
    static bool PointerOverControl();
    // The current press (or the one released this frame) began on such an element.
    static bool PressBeganOnControl();
    // A button was pressed by this frame's pointer (released over it). A press
    // and release that land in one frame (a quick tap on a slow frame) may have
    // closed what lay over the press: such a frame's press is that button's alone.
    static bool ButtonPressedThisFrame();

    // The topmost element under a screen point (pixels, origin bottom left) that
    // takes presses: an active image with raycastTarget, a label with
    // raycastTarget, or a button; on screen-space canvases only. Null if none.
    static GameObject* ElementAt(glm::vec2 screenPoint);
    // The button a press at that point reaches: the topmost element's own button
    // or that of its nearest parent with one. Null if none or not pressable.
    static Button* ButtonAt(glm::vec2 screenPoint);
    // Presses the first active button on an object of this name (creation order);
    // false, with a warning, when there is none or it is not interactable.
    static bool PressByName(const std::string& objectName);

    // Handles this frame's pointer events and named presses (the engine calls it
    // right after sampling input).
    static void ProcessInput();
    static void Reset();
};

}  // namespace eng
