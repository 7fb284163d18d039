#pragma once
// A scripted input trace: pointer, key and button-press events keyed by the
// 1-based frame at which they apply, read from a text file of lines such as
//   12 down 0.5 0.1     (pointer pressed at half the width, a tenth of the height)
//   14 move 0.6 0.1
//   20 up 0.6 0.1
//   30 key right        (pressed on frame 30, released on frame 31)
//   40 press NextLevel  (presses the UI button on the object named NextLevel)
// Coordinates are fractions of the screen's width and height, y up. Lines may
// carry a trailing " # comment"; blank lines and lines starting with '#' are skipped.
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct TraceEvent {
    enum class Kind { Down, Move, Up, Key, Press };
    long frame = 0;  // 1-based frame number
    Kind kind = Kind::Move;
    float x = 0.0f;    // fraction of the screen width (pointer events)
    float y = 0.0f;    // fraction of the screen height, from the bottom
    std::string name;  // key name (Key) or control name (Press)
    int line = 0;      // source line, for messages
};

class InputTrace {
  public:
    // Events sorted by frame; events of one frame keep their file order.
    const std::vector<TraceEvent>& Events() const { return events_; }
    // The events that apply at `frame` (empty when none).
    std::vector<TraceEvent> EventsAt(long frame) const;
    // Last frame that carries an event (0 for an empty trace); a key pressed
    // there is released one frame later.
    long LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    const std::string& source() const { return source_; }

    struct ParseResult {
        std::shared_ptr<const InputTrace> trace;  // null when there are errors
        std::vector<std::string> errors;          // "source:line: what is wrong"
    };
    // Parses trace text; `source` names it in messages. Never throws.
    static ParseResult Parse(const std::string& text, const std::string& source = "trace");
    // Reads and parses a trace file.
    static ParseResult Load(const std::string& path);

    // Whether a key name is one the input layer knows ("left", "z", "space", ...).
    static bool IsKnownKey(const std::string& name);

  private:
    std::vector<TraceEvent> events_;
    std::string source_;
};

}  // namespace eng
