#include "tools/Options.h"

#include <cstring>
#include <optional>

#include "framework/SkinCatalogue.h"
#include "platform/services/Calendar.h"

namespace sudsrun {

const char* kUsage =
    "usage: sudsrun [--headless] [--frames N | --seconds S] [--dt SECONDS] [--input TRACE]\n"
    "               [--save PATH] [--events PATH] [--assets DIR] [--seed N] [--dump-state FILE|-]\n"
    "               [--date YYYY-MM-DD] [--daily] [--link ADDRESS] [--lang CODE] [--skin ID]\n"
    "       sudsrun --headless --autoplay|--no-steer [--level N | --levels A-B] [--save PATH]\n"
    "               [--seed N] [--max-seconds S] [--shop cheapest]\n"
    "       sudsrun --validate [DIR]\n"
    "       sudsrun --set-ground FILE\n"
    "       sudsrun --build-level SOURCE [OUT|-]\n"
    "       sudsrun --level-map N FILE [--map-scale PIXELS_PER_METRE]\n"
    "       sudsrun --generate-level SEED [--difficulty 1-10] OUT|- [--map PNG]\n";

namespace {

constexpr double kMostSeconds = 86400.0;

// Reads the tools' option at argv[i] (and its values) into `o`: nothing when it
// is not one of them, else the error text of its values (empty when good).
std::optional<eng::Error> ParseToolOption(int argc, char** argv, int& i, Options& o) {
    const std::string a = argv[i];
    OptionValues values(argc, argv, i);
    std::string v;
    long n = 0;
    double s = 0.0;
    if (a == "--validate") {
        o.validate = true;
        // An empty folder name is a mistake, not a wish for the default one.
        if (i + 1 < argc && argv[i + 1][0] == '\0')
            return "--validate needs a folder, or nothing for the shipped one";
        if (i + 1 < argc && argv[i + 1][0] != '-') o.validateDir = argv[++i];
    } else if (a == "--set-ground") {
        if (!values.Text(o.setGroundFile)) return "--set-ground needs a level file";
    } else if (a == "--build-level") {
        if (!values.Text(o.buildLevelSource)) return "--build-level needs a level source";
        // Its output: a file, or "-" for standard output.
        if (i + 1 < argc && (argv[i + 1][0] != '-' || std::strcmp(argv[i + 1], "-") == 0))
            o.buildLevelOut = argv[++i];
    } else if (a == "--level-map") {
        if (!values.Long(n, 0, 1000000) || !values.Text(o.levelMapFile))
            return "--level-map needs a level number (0 or more) and a PNG file";
        o.levelMap = int(n);
    } else if (a == "--generate-level") {
        if (!values.Long(n, 0, 0xffffffffL))
            return "--generate-level needs a seed (a whole number from 0 to 4294967295) and "
                   "an output file or -";
        o.generateSeed = unsigned(n);
    } else if (a == "--date") {
        if (!values.Text(v) || (o.date = eng::Calendar::Parse(v)) == 0)
            return "--date needs a date YYYY-MM-DD from 2000-01-01 to 2999-12-31";
    } else if (a == "--daily") {
        o.daily = true;
    } else if (a == "--skin") {
        if (!values.Text(o.skin) || !SkinCatalogue::IsIdText(o.skin))
            return "--skin needs a skin's id (a file name of assets/skins, without .json)";
    } else if (a == "--link") {
        if (!values.Text(o.link)) return "--link needs an address with #level=";
    } else if (a == "--difficulty") {
        if (!values.Long(n, 1, 10)) return "--difficulty needs a whole number from 1 to 10";
        o.difficulty = int(n);
    } else if (a == "--map") {
        if (!values.Text(o.generateMap)) return "--map needs a PNG file";
    } else if (a == "--map-scale") {
        if (!values.Double(s, 1.0, 40.0)) return "--map-scale needs pixels per metre (1 to 40)";
        o.mapScale = s;
    } else if (a == "--autoplay") {
        o.autoplay = true;
    } else if (a == "--shop") {
        if (!values.Text(v) || (v != "cheapest" && v != "none"))
            return "--shop needs \"cheapest\" or \"none\"";
        o.shopCheapest = v == "cheapest";
    } else if (a == "--no-steer") {
        o.noSteer = true;
    } else if (a == "--onboarding") {
        o.onboarding = true;
    } else if (a == "--level") {
        if (!values.Long(n, 0, 1000000)) return "--level needs a level number (0 or more)";
        o.level = int(n);
    } else if (a == "--levels") {
        if (!values.Text(v)) return "--levels needs a range A-B";
        const size_t dash = v.find('-');
        long from = 0, to = 0;
        if (dash == std::string::npos || !ParseLong(v.substr(0, dash), from) ||
            !ParseLong(v.substr(dash + 1), to) || from < 0 || to < from || to > 1000000)
            return "--levels needs a range A-B of level numbers with A <= B";
        o.levelsFrom = int(from);
        o.levelsTo = int(to);
    } else if (a == "--max-seconds") {
        if (!values.Double(s, 0.0, kMostSeconds) || s <= 0.0)
            return "--max-seconds needs a positive number of seconds up to " +
                   std::to_string(long(kMostSeconds));
        o.maxSeconds = s;
    } else if (o.generateSeed && o.generateOut.empty() && !a.empty() && (a == "-" || a[0] != '-')) {
        // The generated source's file: the first plain argument after the seed.
        o.generateOut = a;
    } else {
        return std::nullopt;
    }
    return eng::Error();
}

}  // namespace

eng::Error ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::optional<eng::Error> err = ParseToolOption(argc, argv, i, o);
        if (!err) err = ParseShellOption(argc, argv, i, o);
        if (!err) err = KeepForLater(argc, argv, i, o);
        if (!err->empty()) return *err;
    }
    if (std::string err = CheckShellOptions(o); !err.empty()) return err;
    if (o.autoplay && o.noSteer) return "give --autoplay or --no-steer, not both";
    if (o.level && o.levelsFrom) return "give --level or --levels, not both";
    if ((o.difficulty || !o.generateMap.empty()) && !o.generateSeed)
        return "--difficulty and --map go with --generate-level";
    if (o.generateSeed && o.generateOut.empty())
        return "--generate-level needs an output file (or - for standard output)";
    if (o.daily && !o.link.empty()) return "give --daily or --link, not both";
    if (o.shopCheapest && !o.autoplay) return "--shop cheapest plays with --autoplay";
    if (o.levelsFrom && !o.autoplay && !o.noSteer)
        return "--levels plays with --autoplay or --no-steer";
    return {};
}

}  // namespace sudsrun
