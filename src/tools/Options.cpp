/*
 * Turns the command line into an Options value, or into a text telling what is wrong with it. Each
 * argument is offered first to the tools' parser, then to the shells', and what neither takes is
 * handed on to be kept for later. A parser that takes an option also moves the shared index past
 * its values, so the loop goes on at the next unread argument. Rules about which options go
 * together are checked after the loop, which lets them be given in any order.
 */
#include "tools/Options.h"

#include <cstring>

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

// Reads the tools' option at argv[i] (and its values) into `o`: false when it is
// not one of them; `error` tells what is wrong with its value.
bool ParseToolOption(int argc, char** argv, int& i, Options& o, std::string& error) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves i onto it. It fails when there is
    // none or when it is empty. A leading dash is not looked at, so in "--map --daily" the second
    // word becomes the file name.
    auto value = [&](std::string& out) -> bool {
        if (i + 1 >= argc) return false;
        out = argv[++i];
        return !out.empty();
    };
    // Returns true because the option was recognised, even though its value is bad: the caller
    // then stops at the error text instead of offering the argument to the next parser.
    auto fail = [&](std::string text) {
        error = std::move(text);
        return true;
    };
    std::string v;
    if (a == "--validate") {
        o.validate = true;
        // An empty folder name is a mistake, not a wish for the default one.
        if (i + 1 < argc && argv[i + 1][0] == '\0')
            return fail("--validate needs a folder, or nothing for the shipped one");
        // The folder is optional, so an argument that starts with a dash is left in place to be
        // read as the next option.
        if (i + 1 < argc && argv[i + 1][0] != '-') o.validateDir = argv[++i];
    } else if (a == "--set-ground") {
        if (!value(o.setGroundFile)) return fail("--set-ground needs a level file");
    } else if (a == "--build-level") {
        if (!value(o.buildLevelSource)) return fail("--build-level needs a level source");
        // Its output: a file, or "-" for standard output.
        if (i + 1 < argc && (argv[i + 1][0] != '-' || std::strcmp(argv[i + 1], "-") == 0))
            o.buildLevelOut = argv[++i];
    } else if (a == "--level-map") {
        long n;
        // The conditions run left to right: the number is taken and checked first, and the file
        // name is the argument after it. The upper bound also lets the number be narrowed to int
        // without loss.
        if (!value(v) || !ParseLong(v, n) || n < 0 || n > 1000000 || !value(o.levelMapFile))
            return fail("--level-map needs a level number (0 or more) and a PNG file");
        o.levelMap = int(n);
    } else if (a == "--generate-level") {
        long n;
        if (!value(v) || !ParseLong(v, n) || n < 0 || n > 0xffffffffL)
            return fail(
                "--generate-level needs a seed (a whole number from 0 to 4294967295) and "
                "an output file or -");
        // The seed is an optional, so seed 0 still counts as given in the later checks, which ask
        // whether it is present and not what it is.
        o.generateSeed = unsigned(n);
    } else if (a == "--date") {
        // Parse gives 0 for a text it does not accept, which is also the field's value when no
        // date is given.
        if (!value(v) || (o.date = eng::Calendar::Parse(v)) == 0)
            return fail("--date needs a date YYYY-MM-DD from 2000-01-01 to 2999-12-31");
    } else if (a == "--daily") {
        o.daily = true;
    } else if (a == "--skin") {
        if (!value(o.skin) || !SkinCatalogue::IsIdText(o.skin))
            return fail("--skin needs a skin's id (a file name of assets/skins, without .json)");
    } else if (a == "--link") {
        if (!value(o.link)) return fail("--link needs an address with #level=");
    } else if (a == "--difficulty") {
        long n;
        if (!value(v) || !ParseLong(v, n) || n < 1 || n > 10)
            return fail("--difficulty needs a whole number from 1 to 10");
        o.difficulty = int(n);
    } else if (a == "--map") {
        if (!value(o.generateMap)) return fail("--map needs a PNG file");
    } else if (a == "--map-scale") {
        double s;
        if (!value(v) || !ParseDouble(v, s) || s < 1 || s > 40)
            return fail("--map-scale needs pixels per metre (1 to 40)");
        o.mapScale = s;
    } else if (a == "--autoplay") {
        o.autoplay = true;
    } else if (a == "--shop") {
        if (!value(v) || (v != "cheapest" && v != "none"))
            return fail("--shop needs \"cheapest\" or \"none\"");
        // Giving "none" sets this back to false, so the last --shop on the line decides.
        o.shopCheapest = v == "cheapest";
    } else if (a == "--no-steer") {
        o.noSteer = true;
    } else if (a == "--onboarding") {
        o.onboarding = true;
    } else if (a == "--level") {
        long n;
        if (!value(v) || !ParseLong(v, n) || n < 0 || n > 1000000)
            return fail("--level needs a level number (0 or more)");
        o.level = int(n);
    } else if (a == "--levels") {
        if (!value(v)) return fail("--levels needs a range A-B");
        // The range is split at its first dash: "3-7" gives 3 and 7. Equal ends are accepted, so
        // "5-5" is a range of one level.
        const size_t dash = v.find('-');
        long from, to;
        if (dash == std::string::npos || !ParseLong(v.substr(0, dash), from) ||
            !ParseLong(v.substr(dash + 1), to) || from < 0 || to < from || to > 1000000)
            return fail("--levels needs a range A-B of level numbers with A <= B");
        o.levelsFrom = int(from);
        o.levelsTo = int(to);
    } else if (a == "--max-seconds") {
        double s;
        if (!value(v) || !ParseDouble(v, s) || s <= 0 || s > kMostSeconds)
            return fail("--max-seconds needs a positive number of seconds up to " +
                        std::to_string(long(kMostSeconds)));
        o.maxSeconds = s;
    } else if (o.generateSeed && o.generateOut.empty() && !a.empty() && (a == "-" || a[0] != '-')) {
        // The generated source's file: the first plain argument after the seed.
        o.generateOut = a;
    } else {
        // Nothing has been consumed on this path, so i still points at the same argument for the
        // next parser. A plain argument also ends up here when it comes before the seed or when
        // the output file is already set.
        return false;
    }
    return true;
}

}  // namespace

std::string ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string err;
        // A true result means the argument was taken, not that it was good; err tells the two
        // apart.
        if (ParseToolOption(argc, argv, i, o, err) || ParseShellOption(argc, argv, i, o, err)) {
            if (!err.empty()) return err;
        } else if (err = KeepForLater(argc, argv, i, o); !err.empty()) {
            return err;
        }
    }
    if (std::string err = CheckShellOptions(o); !err.empty()) return err;
    if (o.autoplay && o.noSteer) return "give --autoplay or --no-steer, not both";
    // Both are optionals, so level 0 counts as given here too.
    if (o.level && o.levelsFrom) return "give --level or --levels, not both";
    if ((o.difficulty || !o.generateMap.empty()) && !o.generateSeed)
        return "--difficulty and --map go with --generate-level";
    if (o.generateSeed && o.generateOut.empty())
        return "--generate-level needs an output file (or - for standard output)";
    if (o.daily && !o.link.empty()) return "give --daily or --link, not both";
    // "--shop none" passes without --autoplay, since it leaves the flag false.
    if (o.shopCheapest && !o.autoplay) return "--shop cheapest plays with --autoplay";
    if (o.levelsFrom && !o.autoplay && !o.noSteer)
        return "--levels plays with --autoplay or --no-steer";
    return {};
}

}  // namespace sudsrun
