#pragma once
// Command-line options of sudsrun.
#include <optional>
#include <string>
#include <vector>

namespace sudsrun {

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::string inputTrace;
    std::string savePath;
    std::string eventsPath;
    // Without --events, events go to "events.jsonl" beside a save file (the web
    // shell's save is the page's storage: its events go to the console instead).
    bool eventsBesideSave = true;
    std::string assetsDir;
    std::optional<unsigned> seed;
    std::string dumpState;  // file, or "-" for standard output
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
    bool verbose = false;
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
    // Longest a level may take before it counts as a timeout, in game seconds.
    double maxSeconds = 180.0;
    // --lang CODE: the language of the texts (a table under assets/texts), over
    // the stored setting; without it a run without a stored choice is in Chinese.
    std::string lang;
    // The device's language code, set by the window and web shells (never from
    // the command line): used when nothing is stored and no --lang is given.
    std::string deviceLanguage;
    // A player's own game (the window and web shells, never the command line):
    // keys steer and press controls; see Input::SetPlayerKeys.
    bool playerKeys = false;
    // Extra options later parts of the shell understand (autoplay and the like).
    std::vector<std::string> rest;
};

// Parses argv; returns an error text on bad arguments.
std::string ParseOptions(int argc, char** argv, Options& out);

extern const char* kUsage;

}  // namespace sudsrun
