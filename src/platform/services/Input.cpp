/*
 * Collects input between frames and turns it into a steady picture for one frame. The queue
 * functions leave that picture alone; Sample applies the queue in order, then the trace's events
 * for that tick, and the getters read the result until the next Sample. Down and up flags are
 * edges cleared at each Sample, while held flags persist. Live and traced input go through the
 * same two helpers for pointer and keys, so both obey the same rules. Sample has to run once per
 * frame, before game code reads input.
 */
#include "platform/services/Input.h"

#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

// `down` and `up` last for one sample, `held` until the release; a press and release in one sample
// leave both edges set and `held` false.
struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct QueuedEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Press };
    Kind kind;
    glm::vec2 position{0.0f};
    std::string name;
};

struct InputState {
    glm::vec2 screen{1080.0f, 1920.0f};
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    glm::vec2 pointerPosition{0.0f};
    std::vector<PointerEvent> pointerEvents;
    std::map<std::string, KeyState, std::less<>> keys;
    std::vector<std::string> presses;

    std::vector<QueuedEvent> queue;
    bool queuedHeld = false;  // pointer state once the queue has been applied
    // Keys a trace pressed last frame, released at this sample.
    std::vector<std::string> traceReleases;

    std::shared_ptr<const InputTrace> trace;
    bool playerKeys = false;
};

InputState& S() {
    static InputState state;
    return state;
}

// Accepted changes also go into `pointerEvents`, so a quick tap within one sample shows as down
// and up in order even though the pointer ends released. Hover moves and stray ups update the
// position without an entry.
void ApplyPointer(PointerEvent::Kind kind, glm::vec2 pos) {
    InputState& s = S();
    // A down while held (or an up while released) from a glitchy source carries
    // only its position: the edges stay consistent with the held state.
    if (kind == PointerEvent::Kind::Down && s.pointerHeld) kind = PointerEvent::Kind::Move;
    if (kind == PointerEvent::Kind::Up && !s.pointerHeld) {
        s.pointerPosition = pos;
        return;
    }
    if (kind == PointerEvent::Kind::Move && !s.pointerHeld) {
        s.pointerPosition = pos;  // hovering: no press follows the pointer
        return;
    }
    s.pointerPosition = pos;
    if (kind == PointerEvent::Kind::Down) {
        s.pointerDown = true;
        s.pointerHeld = true;
    } else if (kind == PointerEvent::Kind::Up) {
        s.pointerUp = true;
        s.pointerHeld = false;
    }
    s.pointerEvents.push_back({kind, pos});
}

// Repeated downs from a key kept pressed are ignored, so the edge is raised once per press.
void ApplyKey(const std::string& name, bool down) {
    KeyState& k = S().keys[name];
    if (down && !k.held) {
        k.held = true;
        k.down = true;
    } else if (!down && k.held) {
        k.held = false;
        k.up = true;
    }
}

// Looks up without inserting, so asking about a key that was never pressed does not grow the map;
// the callers read null as not pressed.
const KeyState* FindKey(const std::string& name) {
    auto it = S().keys.find(name);
    return it == S().keys.end() ? nullptr : &it->second;
}

void Queue(QueuedEvent e) {
    InputState& s = S();
    if (e.kind == QueuedEvent::Kind::PointerDown) s.queuedHeld = true;
    if (e.kind == QueuedEvent::Kind::PointerUp) s.queuedHeld = false;
    s.queue.push_back(std::move(e));
}

}  // namespace

bool Input::PointerDown() {
    return S().pointerDown;
}
bool Input::PointerHeld() {
    return S().pointerHeld;
}
bool Input::PointerUp() {
    return S().pointerUp;
}
glm::vec2 Input::PointerPosition() {
    return S().pointerPosition;
}
const std::vector<PointerEvent>& Input::PointerEventsThisFrame() {
    return S().pointerEvents;
}

bool Input::KeyDown(const std::string& name) {
    const KeyState* k = FindKey(name);
    return k && k->down;
}
bool Input::KeyHeld(const std::string& name) {
    const KeyState* k = FindKey(name);
    return k && k->held;
}
bool Input::KeyUp(const std::string& name) {
    const KeyState* k = FindKey(name);
    return k && k->up;
}

const std::vector<std::string>& Input::PressesThisFrame() {
    return S().presses;
}

glm::vec2 Input::ScreenSize() {
    return S().screen;
}
int Input::ScreenWidth() {
    return int(S().screen.x);
}
int Input::ScreenHeight() {
    return int(S().screen.y);
}
void Input::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Input: ignoring a screen size of " + std::to_string(width) + " x " +
                     std::to_string(height));
        return;
    }
    S().screen = {float(width), float(height)};
}

void Input::QueuePointerDown(glm::vec2 p) {
    Queue({QueuedEvent::Kind::PointerDown, p, {}});
}
void Input::QueuePointerMove(glm::vec2 p) {
    Queue({QueuedEvent::Kind::PointerMove, p, {}});
}
void Input::QueuePointerUp(glm::vec2 p) {
    Queue({QueuedEvent::Kind::PointerUp, p, {}});
}
void Input::QueueKeyDown(const std::string& name) {
    Queue({QueuedEvent::Kind::KeyDown, {}, name});
}
void Input::QueueKeyUp(const std::string& name) {
    Queue({QueuedEvent::Kind::KeyUp, {}, name});
}
void Input::QueuePress(const std::string& controlName) {
    Queue({QueuedEvent::Kind::Press, {}, controlName});
}

void Input::SetPointer(bool held, glm::vec2 pixels) {
    // Compares with the queued state, not the applied one: when a press and a release both arrive
    // before Sample, `pointerHeld` would still be false at the release, and the up would be lost.
    const bool was = S().queuedHeld;
    if (held && !was)
        QueuePointerDown(pixels);
    else if (held && was)
        QueuePointerMove(pixels);
    else if (!held && was)
        QueuePointerUp(pixels);
}

void Input::PlayTrace(std::shared_ptr<const InputTrace> trace) {
    S().trace = std::move(trace);
}
std::shared_ptr<const InputTrace> Input::TakeTrace() {
    // Moving out of the shared pointer leaves it null, so taking the trace also stops it.
    return std::move(S().trace);
}
void Input::StopTrace() {
    S().trace.reset();
}
const InputTrace* Input::PlayingTrace() {
    return S().trace.get();
}

void Input::ApplyTraceEvent(const TraceEvent& e) {
    InputState& s = S();
    // Trace positions are fractions of the screen, so a trace carries over to other sizes: (0.5,
    // 0.25) on 1080 x 1920 is (540, 480).
    const glm::vec2 pixels{e.x * s.screen.x, e.y * s.screen.y};
    switch (e.kind) {
        case TraceEvent::Kind::Down:
            ApplyPointer(PointerEvent::Kind::Down, pixels);
            break;
        case TraceEvent::Kind::Move:
            ApplyPointer(PointerEvent::Kind::Move, pixels);
            break;
        case TraceEvent::Kind::Up:
            ApplyPointer(PointerEvent::Kind::Up, pixels);
            break;
        case TraceEvent::Kind::Key:
            ApplyKey(e.name, true);
            // Noted for the next Sample, which lifts the key before applying new events.
            s.traceReleases.push_back(e.name);
            break;
        case TraceEvent::Kind::Press:
            s.presses.push_back(e.name);
            break;
    }
}

void Input::Sample() {
    InputState& s = S();
    s.pointerDown = false;
    s.pointerUp = false;
    s.pointerEvents.clear();
    s.presses.clear();
    for (auto& [name, k] : s.keys) k.down = k.up = false;

    // A trace's key press lasts one frame.
    std::vector<std::string> releases;
    releases.swap(s.traceReleases);
    // Released ahead of the new events, so a trace pressing the same key on consecutive ticks gets
    // a fresh down each time; with the key still held, the second press would be ignored.
    for (const std::string& name : releases) ApplyKey(name, false);

    std::vector<QueuedEvent> queue;
    // Taken out in one step: whatever is queued from here on waits for the next Sample.
    queue.swap(s.queue);
    for (QueuedEvent& e : queue) {
        switch (e.kind) {
            case QueuedEvent::Kind::PointerDown:
                ApplyPointer(PointerEvent::Kind::Down, e.position);
                break;
            case QueuedEvent::Kind::PointerMove:
                ApplyPointer(PointerEvent::Kind::Move, e.position);
                break;
            case QueuedEvent::Kind::PointerUp:
                ApplyPointer(PointerEvent::Kind::Up, e.position);
                break;
            case QueuedEvent::Kind::KeyDown:
                ApplyKey(e.name, true);
                break;
            case QueuedEvent::Kind::KeyUp:
                ApplyKey(e.name, false);
                break;
            case QueuedEvent::Kind::Press:
                s.presses.push_back(e.name);
                break;
        }
    }

    // A trace counts every tick, paused ones included, so that it can resume a pause.
    const TimeState& t = Engine::Get().time;
    if (s.trace)
        for (const TraceEvent& e : s.trace->EventsAt(t.frameCount + t.pausedFrames))
            ApplyTraceEvent(e);
    // Trace events bypass the queue, so the held state is copied back here. After a traced down,
    // SetPointer with the pointer held then queues a move and not a second down.
    s.queuedHeld = s.pointerHeld;
}

void Input::SetPlayerKeys(bool on) {
    S().playerKeys = on;
}

bool Input::PlayerKeys() {
    return S().playerKeys;
}

// Keys and pointer are dropped without an up edge. The screen size, the trace and the player-keys
// switch are kept.
void Input::Reset() {
    InputState& s = S();
    s.pointerHeld = s.pointerDown = s.pointerUp = false;
    s.pointerPosition = {0.0f, 0.0f};
    s.pointerEvents.clear();
    s.keys.clear();
    s.presses.clear();
    s.queue.clear();
    s.queuedHeld = false;
    s.traceReleases.clear();
}

}  // namespace eng
