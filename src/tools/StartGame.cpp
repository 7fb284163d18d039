#include "tools/StartGame.h"

#include "platform/services/StorePrefs.h"
#include "tools/AutoplayDriver.h"

namespace sudsrun {

std::string StartGame(const Options& o) {
    return StartEngine(o, [&o] {
        // The level manager reads "level" when the scene is built.
        if (o.level) eng::Prefs::SetInt("level", *o.level);
        if (o.levelsFrom) eng::Prefs::SetInt("level", *o.levelsFrom);
    });
}

GameStarter StarterFor(const Options& o) {
    return [o](const ShellOptions& shell) {
        Options full = o;
        static_cast<ShellOptions&>(full) = shell;
        std::string err = StartGame(full);
        if (err.empty() && (full.autoplay || full.noSteer)) {
            AttachAutoplay(full.noSteer ? AutoplayBot::Mode::NoSteer : AutoplayBot::Mode::Play,
                           float(full.dt));
            if (full.shopCheapest) AttachedAutoplay()->SetShop(AutoplayBot::Shop::Cheapest);
        }
        return err;
    };
}

}  // namespace sudsrun
