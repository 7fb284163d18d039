/*
 * Runs one level search from the command line, with the game started before it and stopped after
 * it. The options are copied and overridden first, and the output target is checked while failing
 * is still cheap. The level that passes goes to a file or standard output, then optionally to a
 * map picture, and a one-line JSON summary ends the run. Failures print a message and return 1.
 */
#include "tools/GenerateLevel.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "framework/EX_LevelManager.h"
#include "platform/core/WholeFile.h"
#include "tools/LevelMap.h"
#include "tools/LevelProof.h"
#include "tools/StartGame.h"

namespace sudsrun {

int RunGenerateLevel(const Options& given) {
    Options o = given;
    // Generating reads no save and writes none: every play is on a store in memory.
    o.headless = true;
    o.savePath = ":memory:";
    o.eventsBesideSave = false;
    o.eventsPath.clear();
    o.level.reset();
    o.daily = false;
    // Separate from generateSeed, which picks the level: left unset, it becomes 1, so the game
    // starts from a fixed seed.
    if (!o.seed) o.seed = 1;
    const int difficulty = o.difficulty.value_or(kDefaultDifficulty);
    // A target that cannot take the file is found before the seeds are played.
    if (o.generateOut != "-")
        if (std::string err = eng::CheckWritableTarget(o.generateOut, "the generated level");
            !err.empty()) {
            std::cerr << "sudsrun: " << err << "\n";
            return 1;
        }
    if (std::string err = StartGame(o); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    GeneratedLevel g;
    std::string error;
    const bool found = GenerateLevel(*o.generateSeed, difficulty, g, error);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Comes before the check of the result, so the game is stopped whether or not a level was
    // found.
    StopGame();
    if (!found) {
        std::cerr << "sudsrun: " << error << "\n";
        return 1;
    }
    if (o.generateOut == "-") {
        std::cout << g.source;
    } else {
        // Replaced whole, as the other level tools write: a stopped run leaves the old file.
        if (std::string err = eng::WriteWholeFile(o.generateOut, g.source); !err.empty()) {
            std::cerr << "sudsrun: " << err << "\n";
            return 1;
        }
    }
    if (!o.generateMap.empty()) {
        EX_LevelManager::SetStandIn(g.level);
        std::string err = DrawLevelMap(
            o, {0, o.generateMap, float(o.mapScale),
                "Seed " + std::to_string(g.seed) + ", difficulty " + std::to_string(difficulty)});
        EX_LevelManager::SetStandIn(nullptr);
        if (!err.empty()) {
            std::cerr << "sudsrun: " << err << "\n";
            return 1;
        }
    }
    // "seed" is the one asked for, "passed" the one whose level was accepted: 7 and 9 if 7 and 8
    // failed. With "-" the line goes to standard error, so standard output holds nothing but the
    // level source.
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"seed\": %u, \"difficulty\": %d, \"passed\": %u, \"tries\": %d, "
                  "\"seconds\": %.2f, \"earned\": %.2f, \"baseline\": %.2f, \"ms\": %.1f}",
                  *o.generateSeed, difficulty, g.seed, g.tries, g.proof.bot.seconds,
                  double(g.proof.bot.earned), double(g.proof.baseline.earned), ms);
    (o.generateOut == "-" ? std::cerr : std::cout) << line << std::endl;
    return 0;
}

}  // namespace sudsrun
