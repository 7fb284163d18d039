#include "platform/shell/Options.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace sudsrun {

const char* kUsage =
    "usage: sudsrun [--headless] [--frames N | --seconds S] [--dt SECONDS] [--input TRACE]\n"
    "               [--save PATH] [--events PATH] [--assets DIR] [--seed N] [--dump-state FILE|-]\n"
    "               [--lang CODE]\n"
    "       sudsrun --headless --autoplay|--no-steer [--level N | --levels A-B] [--save PATH]\n"
    "               [--seed N] [--max-seconds S] [--shop cheapest]\n"
    "       sudsrun --validate [DIR]\n"
    "       sudsrun --set-ground FILE\n"
    "       sudsrun --build-level SOURCE [OUT|-]\n"
    "       sudsrun --level-map N FILE [--map-scale PIXELS_PER_METRE]\n"
    "       sudsrun --generate-level SEED [--difficulty 1-10] OUT|- [--map PNG]\n";

namespace {
// A headless run's bounds: a day of game time, 100 million frames, and a frame
// time a float still tells from zero with room to spare.
constexpr long kMostFrames = 100'000'000;
constexpr double kMostSeconds = 86400.0;
constexpr double kLeastDt = 1e-4;

bool ParseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

std::string ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option's value; an empty one is no value (it would mean "the default" by accident).
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return !out.empty();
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
                return "--frames needs a whole number of frames up to " +
                       std::to_string(kMostFrames);
            o.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !ParseDouble(v, s) || s < 0 || s > kMostSeconds)
                return "--seconds needs a number of seconds up to " +
                       std::to_string(long(kMostSeconds));
            o.seconds = s;
        } else if (a == "--dt") {
            double s;
            if (!value(v) || !ParseDouble(v, s) || s < kLeastDt || s > 1)
                return "--dt needs a frame time in seconds (0.0001 <= dt <= 1)";
            o.dt = s;
        } else if (a == "--input") {
            if (!value(o.inputTrace)) return "--input needs a trace file";
        } else if (a == "--save") {
            if (!value(o.savePath)) return "--save needs a path";
        } else if (a == "--events") {
            if (!value(o.eventsPath)) return "--events needs a path";
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return "--assets needs a folder";
        } else if (a == "--seed") {
            long n;
            if (!value(v) || !ParseLong(v, n) || n < 0 || n > 0xffffffffL)
                return "--seed needs a whole number";
            o.seed = unsigned(n);
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return "--dump-state needs a file or -";
        } else if (a == "--validate") {
            o.validate = true;
            // An empty folder name is a mistake, not a wish for the default one.
            if (i + 1 < argc && argv[i + 1][0] == '\0')
                return "--validate needs a folder, or nothing for the shipped one";
            if (i + 1 < argc && argv[i + 1][0] != '-') o.validateDir = argv[++i];
        } else if (a == "--set-ground") {
            if (!value(o.setGroundFile)) return "--set-ground needs a level file";
        } else if (a == "--build-level") {
            if (!value(o.buildLevelSource)) return "--build-level needs a level source";
            if (i + 1 < argc && argv[i + 1][0] != '-')
                o.buildLevelOut = argv[++i];
            else if (i + 1 < argc && std::strcmp(argv[i + 1], "-") == 0)
                o.buildLevelOut = argv[++i];
        } else if (a == "--level-map") {
            long n;
            if (!value(v) || !ParseLong(v, n) || n < 0 || n > 1000000 || !value(o.levelMapFile))
                return "--level-map needs a level number (0 or more) and a PNG file";
            o.levelMap = int(n);
        } else if (a == "--generate-level") {
            long n;
            if (!value(v) || !ParseLong(v, n) || n < 0 || n > 0xffffffffL)
                return "--generate-level needs a seed (a whole number from 0 to 4294967295) and "
                       "an output file or -";
            o.generateSeed = unsigned(n);
        } else if (a == "--difficulty") {
            long n;
            if (!value(v) || !ParseLong(v, n) || n < 1 || n > 10)
                return "--difficulty needs a whole number from 1 to 10";
            o.difficulty = int(n);
        } else if (a == "--map") {
            if (!value(o.generateMap)) return "--map needs a PNG file";
        } else if (a == "--map-scale") {
            double s;
            if (!value(v) || !ParseDouble(v, s) || s < 1 || s > 40)
                return "--map-scale needs pixels per metre (1 to 40)";
            o.mapScale = s;
        } else if (a == "--lang") {
            if (!value(o.lang) || o.lang.size() > 8 ||
                o.lang.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                return "--lang needs a language code such as zh or en";
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--shop") {
            if (!value(v) || (v != "cheapest" && v != "none"))
                return "--shop needs \"cheapest\" or \"none\"";
            o.shopCheapest = v == "cheapest";
        } else if (a == "--no-steer") {
            o.noSteer = true;
        } else if (a == "--level") {
            long n;
            if (!value(v) || !ParseLong(v, n) || n < 0 || n > 1000000)
                return "--level needs a level number (0 or more)";
            o.level = int(n);
        } else if (a == "--levels") {
            if (!value(v)) return "--levels needs a range A-B";
            const size_t dash = v.find('-');
            long from, to;
            if (dash == std::string::npos || !ParseLong(v.substr(0, dash), from) ||
                !ParseLong(v.substr(dash + 1), to) || from < 0 || to < from || to > 1000000)
                return "--levels needs a range A-B of level numbers with A <= B";
            o.levelsFrom = int(from);
            o.levelsTo = int(to);
        } else if (a == "--max-seconds") {
            double s;
            if (!value(v) || !ParseDouble(v, s) || s <= 0 || s > kMostSeconds)
                return "--max-seconds needs a positive number of seconds up to " +
                       std::to_string(long(kMostSeconds));
            o.maxSeconds = s;
        } else if (o.generateSeed && o.generateOut.empty() && !a.empty() &&
                   (a == "-" || a[0] != '-')) {
            // The generated source's file: the first plain argument after the seed.
            o.generateOut = a;
        } else if (a.rfind("--", 0) == 0) {
            o.rest.push_back(a);
            // Options of later shells take at most one value that does not start with "--".
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                o.rest.push_back(argv[++i]);
        } else {
            return "unexpected argument \"" + a + "\"";
        }
    }
    if (o.frames && o.seconds) return "give --frames or --seconds, not both";
    if (o.seconds && std::ceil(*o.seconds / o.dt - 1e-9) > double(kMostFrames))
        return "--seconds at this --dt is more than " + std::to_string(kMostFrames) + " frames";
    if (o.autoplay && o.noSteer) return "give --autoplay or --no-steer, not both";
    if (o.level && o.levelsFrom) return "give --level or --levels, not both";
    if ((o.difficulty || !o.generateMap.empty()) && !o.generateSeed)
        return "--difficulty and --map go with --generate-level";
    if (o.generateSeed && o.generateOut.empty())
        return "--generate-level needs an output file (or - for standard output)";
    if (o.shopCheapest && !o.autoplay) return "--shop cheapest plays with --autoplay";
    if (o.levelsFrom && !o.autoplay && !o.noSteer)
        return "--levels plays with --autoplay or --no-steer";
    return {};
}

}  // namespace sudsrun
