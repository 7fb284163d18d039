/*
 * Turns the command line into ShellOptions, one argument at a time. ParseShellOption answers in
 * three ways: nothing when the argument is not a shell option, an empty error when it was taken,
 * and a text when its value is bad. KeepForLater stores an option for later parsers, and
 * CheckShellOptions judges values against each other, so it belongs after the last argument is
 * read: --dt may follow --seconds.
 */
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

// The whole text must be used up: "12x", an empty text and a number too big for a long all fail.
// On "12x" `out` has still been set to 12.
bool ParseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// strtod also reads "inf" and "nan" and turns an overflow into infinity; the finite check rejects
// all three.
bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// The next argument is taken even when it starts with a dash, so "--dump-state -" works and
// "--frames -5" fails on its range. An empty value counts as missing.
bool OptionValues::Text(std::string& out) {
    if (i_ + 1 >= argc_) return false;
    out = argv_[++i_];
    return !out.empty();
}

bool OptionValues::Long(long& out, long long lo, long long hi) {
    std::string v;
    long n = 0;
    if (!Text(v) || !ParseLong(v, n) || static_cast<long long>(n) < lo ||
        static_cast<long long>(n) > hi)
        return false;
    out = n;
    return true;
}

bool OptionValues::Double(double& out, double lo, double hi) {
    std::string v;
    double d = 0.0;
    if (!Text(v) || !ParseDouble(v, d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

std::optional<eng::Error> ParseShellOption(int argc, char** argv, int& i, ShellOptions& o) {
    const std::string a = argv[i];
    OptionValues values(argc, argv, i);
    long n = 0;
    double s = 0.0;
    if (a == "--headless") {
        o.headless = true;
    } else if (a == "--help" || a == "-h") {
        o.help = true;
    } else if (a == "--verbose") {
        o.verbose = true;
    } else if (a == "--frames") {
        if (!values.Long(n, 0, kMostFrames))
            return "--frames needs a whole number of frames up to " + std::to_string(kMostFrames);
        o.frames = n;
    } else if (a == "--seconds") {
        if (!values.Double(s, 0.0, kMostSeconds))
            return "--seconds needs a number of seconds up to " +
                   std::to_string(long(kMostSeconds));
        o.seconds = s;
    } else if (a == "--dt") {
        if (!values.Double(s, kLeastDt, 1.0))
            return "--dt needs a frame time in seconds (0.0001 <= dt <= 1)";
        o.dt = s;
    } else if (a == "--input") {
        if (!values.Text(o.inputTrace)) return "--input needs a trace file";
    } else if (a == "--save") {
        if (!values.Text(o.savePath)) return "--save needs a path";
    } else if (a == "--events") {
        if (!values.Text(o.eventsPath)) return "--events needs a path";
    } else if (a == "--assets") {
        if (!values.Text(o.assetsDir)) return "--assets needs a folder";
    } else if (a == "--seed") {
        if (!values.Long(n, 0, 0xffffffffL)) return "--seed needs a whole number";
        o.seed = unsigned(n);
    } else if (a == "--dump-state") {
        if (!values.Text(o.dumpState)) return "--dump-state needs a file or -";
    } else if (a == "--lang") {
        // Letters only, because StartEngine builds the file name "texts/" + lang + ".json" from
        // it.
        if (!values.Text(o.lang) || o.lang.size() > 8 ||
            o.lang.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
            return "--lang needs a language code such as zh or en";
    } else {
        return std::nullopt;
    }
    return eng::Error();
}

eng::Error KeepForLater(int argc, char** argv, int& i, ShellOptions& o) {
    const std::string a = argv[i];
    // rfind from position 0 matches only at the very start.
    if (a.rfind("--", 0) != 0) return "unexpected argument \"" + a + "\"";
    o.rest.push_back(a);
    // Options of later shells take at most one value that does not start with "--".
    if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.rest.push_back(argv[++i]);
    return {};
}

eng::Error CheckShellOptions(const ShellOptions& o) {
    if (o.frames && o.seconds) return "give --frames or --seconds, not both";
    // Each limit can hold while the pair does not: 86400 s at 0.0001 s is 864 million frames. The
    // count is rounded as in RunHeadless, where taking off 1e-9 keeps a quotient like
    // 600.0000000001 at 600 frames.
    if (o.seconds && std::ceil(*o.seconds / o.dt - 1e-9) > double(kMostFrames))
        return "--seconds at this --dt is more than " + std::to_string(kMostFrames) + " frames";
    return {};
}

}  // namespace sudsrun
