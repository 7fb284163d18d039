#pragma once
// The daily level: one generated level a day, the same for every player on the
// same date (its seed is the date), at a difficulty that follows the player's
// progress. It is played in place of the catalogue's level (EX_LevelManager's
// stand-in) as often as the player likes, and it never moves the stored
// "level". The first win of a date pays a bonus, once: the date paid is stored
// under "DailyBonusDate", and a date that is not after it pays nothing, so a
// clock set back never pays twice.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Error.h"

class EX_Level;

class DailyRun {
  public:
    // The level generator (a proven level for a seed and difficulty, or none),
    // given by the program that runs the game.
    using Maker = std::function<std::shared_ptr<EX_Level>(uint32_t seed, int difficulty)>;
    static void SetMaker(Maker maker);
    static bool CanMake();

    // 1 for the first three levels, one more every three levels, 10 from level 28 on.
    static int DifficultyFor(int levelNumber);
    // The first seed the generator draws for a date; each date has its own run of seeds.
    static uint32_t SeedFor(int date);
    static float BonusFor(int difficulty);

    // Makes today's level at the difficulty of the stored level and plays it from
    // the next scene load on. Runs the generator, which plays the level through:
    // call it between frames (Engine::RunBetweenFrames). The error text when
    // none was made.
    [[nodiscard]] static eng::Error Begin();
    // Back to the catalogue's level from the next scene load on.
    static void End();
    static bool Active();
    static int Date();        // of the daily level being played; 0 when none
    static int Difficulty();  // of the daily level being played

    // A win of the daily level: the bonus, if its date is after the last one paid,
    // goes into the balance together with the date, in one store batch. Returns
    // what was paid (0 when nothing).
    static float PayWin();
};
