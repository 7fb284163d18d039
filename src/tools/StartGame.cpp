#include "tools/StartGame.h"

#include <filesystem>

#include "framework/Wardrobe.h"
#include "platform/services/Calendar.h"
#include "platform/services/StorePrefs.h"
#include "tools/AutoplayDriver.h"
#include "tools/DailyMaker.h"
#include "tools/SharedMaker.h"
#include "ui/FirstTimeHints.h"

namespace sudsrun {

std::string StartGame(const Options& o) {
    eng::Calendar::SetToday(o.date);
    // Checked before anything is written, as every input is.
    std::error_code ec;
    if (!o.skin.empty() &&
        !std::filesystem::is_regular_file(DefaultAssetsDir(o) + "/skins/" + o.skin + ".json", ec))
        return "no skin \"" + o.skin + "\" (assets/skins/" + o.skin + ".json)";
    Wardrobe::WearForRun(o.skin);
    std::string err = StartEngine(o, [&o] {
        // The level manager reads "level" when the scene is built.
        if (o.level) eng::Prefs::SetInt("level", *o.level);
        if (o.levelsFrom) eng::Prefs::SetInt("level", *o.levelsFrom);
    });
    // --daily: today's level in place of the stored one, before the first frame.
    if (err.empty() && o.daily) err = StartDailyLevel();
    // --link: the level it carries in place of the stored one; a refused link
    // leaves the player's own game (its warning says why), it does not stop it.
    if (err.empty() && !o.link.empty()) (void)StartSharedLevel(o.link);
    return err;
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
        if (err.empty() && full.onboarding) FirstTimeHints::Attach();
        return err;
    };
}

}  // namespace sudsrun
