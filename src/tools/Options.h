#pragma once
// The command line of sudsrun: the shells' options and the tools' own (the bot,
// the level to play, validation and the level tools).
#include <optional>
#include <string>

#include "platform/shell/Options.h"

namespace sudsrun {

struct Options : ShellOptions {
    bool validate = false;
    std::string validateDir;
    std::string setGroundFile;
    // --build-level SRC [OUT]: a level source to build into its track template.
    std::string buildLevelSource;
    std::string buildLevelOut;
    // --level-map N FILE [--map-scale PX]: the map of catalogue level N as a PNG.
    std::optional<int> levelMap;
    std::string levelMapFile;
    double mapScale = 5.0;
    // --generate-level SEED [--difficulty D] OUT [--map PNG]: a drawn and proven level source.
    std::optional<unsigned> generateSeed;
    std::optional<int> difficulty;
    std::string generateOut;
    std::string generateMap;
    // Autoplay: the bot plays (or, with noSteer, only starts and taps, never steers).
    bool autoplay = false;
    bool noSteer = false;
    // --shop cheapest: the bot buys the cheapest affordable upgrades before each level.
    bool shopCheapest = false;
    // --level N: stored under "level" before the scene loads.
    std::optional<int> level;
    // --levels A-B: plays A, then on through the next-level button up to B.
    std::optional<int> levelsFrom;
    std::optional<int> levelsTo;
    // --onboarding: the first-time gestures in a screenshot or benchmark (the
    // window and the web page show them to a player anyway; headless runs never).
    bool onboarding = false;
    // Longest a level may take before it counts as a timeout, in game seconds.
    double maxSeconds = 180.0;
    // --date YYYY-MM-DD: the date the game takes for today (the daily level), as YYYYMMDD.
    int date = 0;
    // --daily: starts with the daily level, as its button on the start screen does.
    bool daily = false;
    // --skin ID: the skin worn for this run (as if bought), stored nowhere.
    std::string skin;
    // --link ADDRESS: starts with the level an address carries ("#level=..."), as
    // opening the link on the web page does.
    std::string link;
};

// Parses argv; returns an error text on bad arguments. Options no parser here
// knows are left in `rest` for the drawing shells.
std::string ParseOptions(int argc, char** argv, Options& out);

extern const char* kUsage;

}  // namespace sudsrun
