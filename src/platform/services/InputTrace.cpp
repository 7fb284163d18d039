/*
 * Reads a text trace into a list of events sorted by frame, or into a list of error messages. Load
 * fetches the file's text and hands it to Parse, which checks each line by itself, sorts the
 * events, and then walks them in frame order to check that the pointer's downs, moves and ups fit
 * together. A trace is handed out only when no error was found. EventsAt relies on the sorted
 * order to find one frame's events.
 */
#include "platform/services/InputTrace.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Compat.h"

namespace eng {

namespace {

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string tok;
    while (in >> tok) out.push_back(tok);
    return out;
}

// Every blank the tokenizer splits on (space, tab, CR, LF, form feed, vertical tab).
constexpr const char* kBlanks = " \t\r\n\f\v";

// Text made only of blanks gives an empty string, which Parse skips as a blank line.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

bool IsBlank(char c) {
    // strchr also matches the string's terminating zero, so a zero byte has to be ruled out
    // separately.
    return std::strchr(kBlanks, c) != nullptr && c != '\0';
}

// A trailing comment starts at a '#' preceded by blank space, so names may still hold '#'.
std::string StripComment(const std::string& line) {
    // Starts at 1 because a '#' in the first column has nothing before it; Parse skips such lines
    // itself. "5 press A#1 # go" is cut to "5 press A#1 ", and Trim then drops the last blank.
    for (size_t i = 1; i < line.size(); ++i)
        if (line[i] == '#' && IsBlank(line[i - 1])) return line.substr(0, i);
    return line;
}

// A token as a message shows it: bytes outside printable ASCII as \xNN, long
// tokens cut, so that a binary file gives readable lines.
std::string Shown(const std::string& tok) {
    // Counts bytes of the token, not of the output: 40 unprintable bytes become 160 characters.
    constexpr size_t kLongest = 40;
    std::string out;
    for (size_t i = 0; i < tok.size() && i < kLongest; ++i) {
        // Unsigned, so that bytes from 0x80 up compare and print as 80 to ff rather than as
        // negative numbers.
        const unsigned char c = static_cast<unsigned char>(tok[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            // Room for the backslash, the x, two hex digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    if (tok.size() > kLongest) out += "...";
    return out;
}

// A file that is not a trace at all stops being reported after this many errors.
constexpr size_t kMostErrors = 20;

// Accepts digits only, so signs and fractions fail. "007" gives 7, "0" fails the final test, and a
// number too large for long fails through ec.
bool ParseFrame(const std::string& tok, long& out) {
    if (tok.empty() || tok.find_first_not_of("0123456789") != std::string::npos) return false;
    auto [p, ec] = std::from_chars(tok.data(), tok.data() + tok.size(), out);
    return ec == std::errc() && p == tok.data() + tok.size() && out >= 1;
}

// The whole token must be used up, so "0.5x" fails. Parse checks the range from 0 to 1, but NaN
// would pass those comparisons, which is why it is refused here.
bool ParseFraction(const std::string& tok, float& out) {
    auto [p, ec] = FromChars(tok.data(), tok.data() + tok.size(), out);
    return ec == std::errc() && p == tok.data() + tok.size() && std::isfinite(out);
}

}  // namespace

bool InputTrace::IsKnownKey(const std::string& name) {
    static const char* const kNamed[] = {"left",   "right", "up",        "down",  "space", "enter",
                                         "escape", "tab",   "backspace", "shift", "back"};
    for (const char* k : kNamed)
        if (name == k) return true;
    // Single characters count only as lower-case letters or digits, so "A" is unknown.
    if (name.size() == 1)
        return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
    return false;
}

// Binary search for the first event not before the frame, then a walk while the frame matches.
// With events on frames 12, 14, 14 and 20, asking for 14 returns two and asking for 13 returns
// none. The events are copies, independent of the trace.
std::vector<TraceEvent> InputTrace::EventsAt(long frame) const {
    auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const TraceEvent& e, long f) { return e.frame < f; });
    std::vector<TraceEvent> out;
    for (auto it = lo; it != events_.end() && it->frame == frame; ++it) out.push_back(*it);
    return out;
}

InputTrace::ParseResult InputTrace::Parse(const std::string& text, const std::string& source) {
    ParseResult result;
    auto trace = std::make_shared<InputTrace>();
    trace->source_ = source;
    // Kept with their line numbers until the end, because the pointer check below finds errors in
    // frame order, not line order.
    std::vector<std::pair<int, std::string>> errors;
    auto fail = [&](int line, const std::string& what) { errors.emplace_back(line, what); };

    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(StripComment(raw));
        // Runs after trimming, so an indented comment line, already cut down to blanks, is skipped
        // here as empty.
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> tok = Split(line);
        if (tok.empty()) continue;

        TraceEvent ev;
        ev.line = lineNo;
        // Each rejected line is reported once and adds no event; parsing goes on so that one run
        // can show several errors.
        if (!ParseFrame(tok[0], ev.frame)) {
            fail(lineNo, "the frame number \"" + Shown(tok[0]) + "\" is not a whole number from 1");
            continue;
        }
        if (tok.size() < 2) {
            fail(lineNo, "expected an event (down, move, up, key or press) after the frame number");
            continue;
        }
        const std::string& verb = tok[1];
        if (verb == "down" || verb == "move" || verb == "up") {
            ev.kind = verb == "down"   ? TraceEvent::Kind::Down
                      : verb == "move" ? TraceEvent::Kind::Move
                                       : TraceEvent::Kind::Up;
            if (tok.size() != 4) {
                fail(lineNo, "\"" + verb + "\" takes two coordinates X Y");
                continue;
            }
            if (!ParseFraction(tok[2], ev.x) || !ParseFraction(tok[3], ev.y)) {
                fail(lineNo, "the coordinates of \"" + verb + "\" are not numbers");
                continue;
            }
            if (ev.x < 0.0f || ev.x > 1.0f || ev.y < 0.0f || ev.y > 1.0f) {
                fail(lineNo, "the coordinates of \"" + verb +
                                 "\" must be fractions of the screen from 0 to 1");
                continue;
            }
        } else if (verb == "key") {
            ev.kind = TraceEvent::Kind::Key;
            if (tok.size() != 3) {
                fail(lineNo, "\"key\" takes one key name");
                continue;
            }
            if (!IsKnownKey(tok[2])) {
                fail(lineNo, "unknown key \"" + Shown(tok[2]) + "\"");
                continue;
            }
            ev.name = tok[2];
        } else if (verb == "press") {
            ev.kind = TraceEvent::Kind::Press;
            // The control name is the rest of the line: object names may hold spaces.
            const size_t at = line.find("press");
            ev.name = Trim(line.substr(at + 5));
            if (ev.name.empty()) {
                fail(lineNo, "\"press\" takes the name of a control");
                continue;
            }
        } else {
            fail(lineNo, "unknown event \"" + Shown(verb) + "\"");
            continue;
        }
        trace->events_.push_back(std::move(ev));
    }

    // Lines may be written in any frame order. The sort must be stable: a down and an up on the
    // same frame have to keep their file order to pass the check below.
    std::stable_sort(trace->events_.begin(), trace->events_.end(),
                     [](const TraceEvent& a, const TraceEvent& b) { return a.frame < b.frame; });

    // The pointer must go down before it moves or goes up, and up before it goes down again.
    bool held = false;
    for (const TraceEvent& e : trace->events_) {
        switch (e.kind) {
            case TraceEvent::Kind::Down:
                if (held) fail(e.line, "\"down\" while the pointer is already down");
                // Set even after an error, so one extra down is reported once and the moves that
                // follow it are not.
                held = true;
                break;
            case TraceEvent::Kind::Move:
                if (!held) fail(e.line, "\"move\" while the pointer is up");
                break;
            case TraceEvent::Kind::Up:
                if (!held) fail(e.line, "\"up\" while the pointer is up");
                held = false;
                break;
            default:
                break;
        }
    }

    // Back into line order for the reader; stable, so errors on the same line stay in the order
    // they were found.
    std::stable_sort(errors.begin(), errors.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [line, what] : errors) {
        // With 25 errors, 20 are listed and a last entry says that 5 more are not shown; with
        // exactly 20 there is no such entry.
        if (result.errors.size() == kMostErrors) {
            result.errors.push_back(source + ": " + std::to_string(errors.size() - kMostErrors) +
                                    " more errors not shown");
            break;
        }
        result.errors.push_back(source + ":" + std::to_string(line) + ": " + what);
    }
    // All or nothing: a single error leaves the trace null.
    if (result.errors.empty()) result.trace = std::move(trace);
    return result;
}

InputTrace::ParseResult InputTrace::Load(const std::string& path) {
    struct stat info {};
    // Opening a directory as a stream can succeed on Linux and then read as empty, which would
    // pass for an empty trace. A missing path fails stat and is reported by the stream check
    // below.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ParseResult r;
        r.errors.push_back(path + ": the input trace is not a file");
        return r;
    }
    // Binary mode keeps carriage returns, which Trim removes as blanks.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ParseResult r;
        r.errors.push_back(path + ": cannot read the input trace");
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace eng
