#pragma once
// The options every shell understands: how long and how fast a run goes, its
// input, save, events, assets and seed, and its state dump. The tools' own
// options (the bot, the level to play, the level tools) build on these
// (tools/Options.h).
#include <optional>
#include <string>
#include <vector>

namespace sudsrun {

struct ShellOptions {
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
    bool verbose = false;
    // --lang CODE: the language of the texts (a table under assets/texts), over
    // the stored setting; without it a run without a stored choice is in Chinese.
    std::string lang;
    // The device's language code, set by the window and web shells (never from
    // the command line): used when nothing is stored and no --lang is given.
    std::string deviceLanguage;
    // The device asks for reduced motion (the web shell, from the browser's
    // prefers-reduced-motion; never from the command line).
    bool deviceReducedMotion = false;
    // A player's own game (the window and web shells, never the command line):
    // keys steer and press controls; see Input::SetPlayerKeys.
    bool playerKeys = false;
    // Extra options later parts of the shell understand (the drawing shells' and the like).
    std::vector<std::string> rest;
};

// Reads the shell option at argv[i] (and its value, moving i past it) into `out`.
// False when argv[i] is not one; `error` tells what is wrong with its value.
bool ParseShellOption(int argc, char** argv, int& i, ShellOptions& out, std::string& error);
// What is wrong with the options taken together; empty if nothing.
std::string CheckShellOptions(const ShellOptions& o);
// An option no parser took: "--name" and at most one value that does not start with "--"
// go to `rest` for the later parsers; anything else is an error text.
std::string KeepForLater(int argc, char** argv, int& i, ShellOptions& out);

// A whole number / a finite number that is all of `s`.
bool ParseLong(const std::string& s, long& out);
bool ParseDouble(const std::string& s, double& out);

}  // namespace sudsrun
