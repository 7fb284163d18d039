/*
 * Starts the game, lets the bot play one level or a run of them, and prints a JSON line per level.
 * RunAutoplay loops over the levels; PlayOne ticks the engine until the level is won and paid out
 * or its time is up. The bot lives as long as the LevelPlayer, so its purchase count carries over
 * between levels. Scene loads show progress: PlayOne waits for the load count to change after the
 * button press, and RunAutoplay compares the same count to see whether it did.
 */
#include "tools/PlayLevels.h"

#include <cstdio>
#include <iostream>

#include "framework/EX_GameManager.h"
#include "framework/EX_LevelManager.h"
#include "platform/core/Engine.h"
#include "player/PlayerController.h"
#include "tools/StartGame.h"
#include "ui/EX_UIManager.h"

namespace sudsrun {

namespace {

// Without a level-complete panel to wait for, the payout (0.5 s after the win)
// is surely done this long after the win.
constexpr double kPayoutWaitSeconds = 1.5;
// The next level's scene must load within this long of the press.
constexpr double kNextLevelWaitSeconds = 10.0;

bool NextLevelButtonShown() {
    EX_UIManager* ui = EX_UIManager::Instance();
    eng::GameObject* next = ui ? ui->nextLevelButton.Get() : nullptr;
    return next && next->activeInHierarchy();
}

}  // namespace

std::string LevelResultJson(const LevelResult& r) {
    char line[512];
    // Text beyond 511 characters would be cut, never written past the buffer.
    std::snprintf(
        line, sizeof line,
        "{\"level\": %d, \"result\": \"%s\", \"seconds\": %.2f, \"frames\": %ld, \"earned\": %.2f, "
        "\"banked\": %.2f, \"money\": %.2f, \"size\": %.3f, \"strength\": %.3f, \"tier\": %d, "
        "\"income\": %.2f, \"bought\": %d}",
        r.level, r.won ? "win" : "timeout", r.seconds, r.frames, double(r.earned), double(r.banked),
        double(r.money), double(r.size), double(r.strength), r.tier, double(r.income), r.bought);
    return line;
}

LevelPlayer::LevelPlayer(AutoplayBot::Mode mode, float frameSeconds, double maxSeconds)
    : bot_(mode, frameSeconds), dt_(frameSeconds), maxSeconds_(maxSeconds) {}

LevelResult LevelPlayer::PlayOne(bool goOn) {
    eng::Engine& engine = eng::Engine::Get();
    LevelResult r;
    if (EX_LevelManager* levels = EX_LevelManager::Instance()) r.level = levels->currentLevelNumber;
    const long startFrame = engine.time.frameCount;
    const int purchasesBefore = bot_.Purchases();
    const double startTime = engine.time.time;
    // The bot must leave the next-level button alone until the win and the payout have been read;
    // going on is switched on further down, once the result is complete.
    bot_.SetGoOn(false);

    bool won = false;
    double winTime = 0.0;
    float moneyBefore = 0.0f;
    float earnedBefore = 0.0f;
    bool banked = false;
    for (;;) {
        bot_.BeforeFrame();
        engine.Tick(dt_);
        EX_GameManager* gm = EX_GameManager::Instance();
        if (!gm) break;
        // The first frame in the Win state fixes the frames, the seconds and the balance to
        // compare with. From then on the time limit no longer applies, since the branch for a won
        // level ends in break or continue.
        if (!won && gm->state == STATE::Win) {
            won = true;
            winTime = engine.time.time;
            r.frames = engine.time.frameCount - startFrame;
            r.seconds = engine.time.time - startTime;
            moneyBefore = gm->Money();
            earnedBefore = gm->LevelEarnedMoney();
        }
        if (won) {
            const float money = gm->Money();
            const bool paid = money != moneyBefore;
            // The payout multiplies the earnings by Income in place: what they were
            // just before it (money pieces may still land after the win) is what
            // was banked over Income.
            if (!paid)
                earnedBefore = gm->LevelEarnedMoney();
            else if (!banked)
                earnedBefore = (money - moneyBefore) / gm->Income();
            // Set after the division above, so the earnings are worked out once, on the first
            // frame the balance has moved. A balance going from 100 to 130 at Income 1.5 gives
            // banked 30 and earned 30 / 1.5 = 20.
            banked = banked || paid;
            // Without a button, a UI manager or a payout to go by, the wait ends 2.5 s after the
            // win, and the level still counts as won.
            if (NextLevelButtonShown() || (paid && !EX_UIManager::Instance()) ||
                engine.time.time - winTime > kPayoutWaitSeconds + 1.0) {
                r.won = true;
                r.earned = earnedBefore;
                r.banked = money - moneyBefore;
                r.money = money;
                break;
            }
            continue;
        }
        if (engine.time.time - startTime > maxSeconds_) {
            r.frames = engine.time.frameCount - startFrame;
            r.seconds = engine.time.time - startTime;
            r.earned = gm->LevelEarnedMoney();
            r.money = gm->Money();
            break;
        }
    }
    // Fetched again because the loop also ends when the manager is gone; the fields below then
    // keep their defaults.
    if (EX_GameManager* gm = EX_GameManager::Instance())
        if (PlayerController* player = gm->PlayerController.Get()) {
            r.size = player->transform().localScale.x;
            r.strength = player->_carvingStrength;
            r.tier = player->CurrentSqueegeeIndex();
        }
    if (EX_GameManager* gm = EX_GameManager::Instance()) r.income = gm->Income();
    r.bought = bot_.Purchases() - purchasesBefore;

    if (goOn && r.won) {
        bot_.SetGoOn(true);
        const int loads = engine.SceneLoadCount();
        const double pressTime = engine.time.time;
        while (engine.SceneLoadCount() == loads &&
               engine.time.time - pressTime < kNextLevelWaitSeconds) {
            bot_.BeforeFrame();
            engine.Tick(dt_);
        }
        bot_.SetGoOn(false);
    }
    return r;
}

int RunAutoplay(const Options& o) {
    if (std::string err = StartGame(o); !err.empty()) {
        std::cerr << "sudsrun: " << err << "\n";
        return 1;
    }
    // Levels 3 to 5 give a count of 3. levelsTo must be set whenever levelsFrom is.
    const int count = o.levelsFrom ? *o.levelsTo - *o.levelsFrom + 1 : 1;
    LevelPlayer player(o.noSteer ? AutoplayBot::Mode::NoSteer : AutoplayBot::Mode::Play,
                       float(o.dt), o.maxSeconds);
    if (o.shopCheapest) player.Bot().SetShop(AutoplayBot::Shop::Cheapest);
    int status = 0;
    for (int i = 0; i < count; ++i) {
        // Read before PlayOne, which returns after the next scene has loaded.
        const int loads = eng::Engine::Get().SceneLoadCount();
        const LevelResult r = player.PlayOne(i + 1 < count);
        std::cout << LevelResultJson(r) << std::endl;
        if (!r.won) {
            status = 1;
            break;
        }
        if (i + 1 < count && eng::Engine::Get().SceneLoadCount() == loads) {
            std::cerr << "sudsrun: the next-level button did not load the next level\n";
            status = 1;
            break;
        }
    }
    StopGame();
    return status;
}

}  // namespace sudsrun
