#pragma once
// Pointer and key input as the game sees it during one frame. The engine samples
// it at the start of every frame; between samples the state does not change.
// Events come from the shell (live), from a scripted trace, or from code (the bot,
// tests): live and code events are queued and take effect at the next sample.
// Positions are in pixels with the origin at the bottom left of the screen.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/InputTrace.h"

namespace eng {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    glm::vec2 position{0.0f};  // pixels, origin bottom left
};

class Input {
  public:
    // --- This frame's state -----------------------------------------------------
    // The pointer went down during this frame.
    static bool PointerDown();
    // The pointer is down at the end of this frame's events.
    static bool PointerHeld();
    // The pointer went up during this frame.
    static bool PointerUp();
    // Last known pointer position in pixels (kept after release).
    static glm::vec2 PointerPosition();
    // This frame's pointer events in the order they happened (the UI replays them).
    static const std::vector<PointerEvent>& PointerEventsThisFrame();

    // Keys by name: "left", "right", "up", "down", "z", the other letters and
    // digits, "space", "enter", "escape", "tab", "backspace", "shift", "back" (a phone's back key).
    static bool KeyDown(const std::string& name);
    static bool KeyHeld(const std::string& name);
    static bool KeyUp(const std::string& name);

    // Controls pressed by name this frame (a trace's "press" lines), in order.
    static const std::vector<std::string>& PressesThisFrame();

    // Screen size in pixels; 1080 x 1920 (portrait) unless the shell says otherwise.
    static glm::vec2 ScreenSize();
    static int ScreenWidth();
    static int ScreenHeight();
    // Ignored (with a warning) unless both sides are positive.
    static void SetScreenSize(int width, int height);

    // True in a player's own game (the window and the web page): keys steer and
    // press the focused control, and the arrow keys' level-design shortcuts need
    // the cheat panel. False (the default) in headless runs, tools and tests;
    // Reset keeps it.
    static void SetPlayerKeys(bool on);
    static bool PlayerKeys();

    // --- Feeding: the live shell, the bot, tests ---------------------------------
    static void QueuePointerDown(glm::vec2 pixels);
    static void QueuePointerMove(glm::vec2 pixels);
    static void QueuePointerUp(glm::vec2 pixels);
    static void QueueKeyDown(const std::string& name);
    static void QueueKeyUp(const std::string& name);
    static void QueuePress(const std::string& controlName);
    // Where the pointer should be next frame: queues the down, move or up needed
    // to get there from the state the queue already leads to.
    static void SetPointer(bool held, glm::vec2 pixels);

    // --- Scripted: a trace applied frame by frame --------------------------------
    // Each sample applies the trace's events of the engine's current frame number.
    static void PlayTrace(std::shared_ptr<const InputTrace> trace);
    static void StopTrace();
    // Stops the trace and hands it back, to be played on later with PlayTrace.
    static std::shared_ptr<const InputTrace> TakeTrace();
    static const InputTrace* PlayingTrace();
    // Applies one trace event now (the headless runner may drive a trace itself).
    static void ApplyTraceEvent(const TraceEvent& event);

    // --- Frame loop ---------------------------------------------------------------
    // Ends the previous frame's edges, then applies queued and scripted events
    // (the engine calls it first thing each frame).
    static void Sample();
    // Forgets pointer, keys and queued events; keeps the screen size and the trace.
    static void Reset();
};

}  // namespace eng
