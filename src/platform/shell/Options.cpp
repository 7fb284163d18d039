#include "platform/shell/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace sudsrun {

namespace {
// A headless run's bounds: a day of game time, 100 million frames, and a frame
// time a float still tells from zero with room to spare.
constexpr long kMostFrames = 100'000'000;
constexpr double kMostSeconds = 86400.0;
constexpr double kLeastDt = 1e-4;
}  // namespace

bool ParseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParseShellOption(int argc, char** argv, int& i, ShellOptions& o, std::string& error) {
    const std::string a = argv[i];
    // An option's value; an empty one is no value (it would mean "the default" by accident).
    auto value = [&](std::string& out) -> bool {
        if (i + 1 >= argc) return false;
        out = argv[++i];
        return !out.empty();
    };
    auto fail = [&](std::string text) {
        error = std::move(text);
        return true;
    };
    std::string v;
    if (a == "--headless") {
        o.headless = true;
    } else if (a == "--help" || a == "-h") {
        o.help = true;
    } else if (a == "--verbose") {
        o.verbose = true;
    } else if (a == "--frames") {
        long n;
        if (!value(v) || !ParseLong(v, n) || n < 0 || n > kMostFrames)
            return fail("--frames needs a whole number of frames up to " +
                        std::to_string(kMostFrames));
        o.frames = n;
    } else if (a == "--seconds") {
        double s;
        if (!value(v) || !ParseDouble(v, s) || s < 0 || s > kMostSeconds)
            return fail("--seconds needs a number of seconds up to " +
                        std::to_string(long(kMostSeconds)));
        o.seconds = s;
    } else if (a == "--dt") {
        double s;
        if (!value(v) || !ParseDouble(v, s) || s < kLeastDt || s > 1)
            return fail("--dt needs a frame time in seconds (0.0001 <= dt <= 1)");
        o.dt = s;
    } else if (a == "--input") {
        if (!value(o.inputTrace)) return fail("--input needs a trace file");
    } else if (a == "--save") {
        if (!value(o.savePath)) return fail("--save needs a path");
    } else if (a == "--events") {
        if (!value(o.eventsPath)) return fail("--events needs a path");
    } else if (a == "--assets") {
        if (!value(o.assetsDir)) return fail("--assets needs a folder");
    } else if (a == "--seed") {
        long n;
        if (!value(v) || !ParseLong(v, n) || n < 0 || n > 0xffffffffL)
            return fail("--seed needs a whole number");
        o.seed = unsigned(n);
    } else if (a == "--dump-state") {
        if (!value(o.dumpState)) return fail("--dump-state needs a file or -");
    } else if (a == "--lang") {
        if (!value(o.lang) || o.lang.size() > 8 ||
            o.lang.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
            return fail("--lang needs a language code such as zh or en");
    } else {
        return false;
    }
    return true;
}

std::string KeepForLater(int argc, char** argv, int& i, ShellOptions& o) {
    const std::string a = argv[i];
    if (a.rfind("--", 0) != 0) return "unexpected argument \"" + a + "\"";
    o.rest.push_back(a);
    // Options of later shells take at most one value that does not start with "--".
    if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.rest.push_back(argv[++i]);
    return {};
}

std::string CheckShellOptions(const ShellOptions& o) {
    if (o.frames && o.seconds) return "give --frames or --seconds, not both";
    if (o.seconds && std::ceil(*o.seconds / o.dt - 1e-9) > double(kMostFrames))
        return "--seconds at this --dt is more than " + std::to_string(kMostFrames) + " frames";
    return {};
}

}  // namespace sudsrun
