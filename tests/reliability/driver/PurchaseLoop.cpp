// The game as the kill test runs it: the real game scene on a real save,
// making purchases (upgrades and skins, and wearing skins bought), wins (with
// their banking), cheat-panel money and now and then a reset, in a loop, as fast as the frames go.
// After every action it writes the whole store as one line to standard output; the test kills it at
// random moments and checks the save against the last line it read.
//   reliability_driver SAVE SEED
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <variant>

#include "framework/EX_GameManager.h"
#include "framework/GameComponents.h"
#include "framework/SkinCatalogue.h"
#include "framework/Wardrobe.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/frame/PlatformComponents.h"
#include "platform/services/StorePrefs.h"
#include "tools/StartGame.h"
#include "ui/CheatManager.h"
#include "ui/EX_UIManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// What a level "earned" before its win: banked times Income.
constexpr float kEarned = 100.0f;

void Say(const std::string& what) {
    nlohmann::json store = nlohmann::json::object();
    for (const auto& entry : eng::Prefs::AllEntries())
        store[entry.key] = std::visit([](const auto& v) { return nlohmann::json(v); }, entry.value);
    const std::string line = what + " " + store.dump() + "\n";
    if (::write(1, line.data(), line.size()) != ssize_t(line.size())) ::_exit(3);
}

void Frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::Get().Tick(kDt);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SAVE SEED\n", argv[0]);
        return 2;
    }
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    sudsrun::Options o;
    o.savePath = argv[1];
    o.seed = unsigned(std::stoul(argv[2]));
    if (std::string err = sudsrun::StartGame(o); !err.empty()) {
        std::fprintf(stderr, "driver: %s\n", err.c_str());
        return 1;
    }
    Frames(1);
    Say("start");
    std::mt19937 rng(*o.seed);
    const char* const ids[] = {"Income", "力量", "尺寸"};
    for (long n = 0;; ++n) {
        EX_GameManager* gm = EX_GameManager::Instance();
        EX_UIManager* ui = EX_UIManager::Instance();
        CheatManager* cheat = CheatManager::Instance();
        if (!gm || !ui || !cheat) {
            std::fprintf(stderr, "driver: the game scene lacks its managers\n");
            return 1;
        }
        const int pick = std::uniform_int_distribution<int>(0, 99)(rng);
        if (pick < 48) {
            // Buys (or is refused for want of money) on the shop's button.
            ui->IncButton(ids[pick % 3]);
            Frames(1 + pick % 3);
        } else if (pick < 60) {
            // A skin: bought (and worn) when it is not owned yet, else worn.
            const auto& skins = SkinCatalogue::All();
            const std::string& id = skins[size_t(pick) % skins.size()]->id;
            if (Wardrobe::Owns(id))
                Wardrobe::Wear(id);
            else
                (void)Wardrobe::Buy(id, gm->wallet());
            Frames(1);
        } else if (pick < 78) {
            cheat->AddMoney();
            Frames(1);
        } else if (pick < 99) {
            // A won level: the win stores the next level, banking follows 0.5 s later.
            gm->LevelEarnedMoney(kEarned * gm->Income());
            gm->Win();
            const float before = gm->Money();
            for (int f = 0; f < 90 && EX_GameManager::Instance() &&
                            EX_GameManager::Instance()->Money() == before;
                 ++f)
                Frames(1);
            if (EX_UIManager* now = EX_UIManager::Instance()) now->NextLevelButton();
            Frames(2);
        } else {
            cheat->ResetGame();
            Frames(2);
        }
        Say("ok");
    }
}
