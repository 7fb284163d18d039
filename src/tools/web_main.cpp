// The web build's entry point: registers the component types, then the web
// shell runs the game, with the bot when the page asks for it (?autoplay) and
// else with a new player's first-time gestures, and tells the page that embeds
// it when play starts and stops.
#include "framework/GameComponents.h"
#include "platform/frame/PlatformComponents.h"
#include "platform/shell/HeadlessRunner.h"
#include "platform/shell/web/HostPage.h"
#include "platform/shell/web/WebShell.h"
#include "tools/AutoplayDriver.h"
#include "tools/HostEvents.h"
#include "ui/FirstTimeHints.h"

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    static sudsrun::HostEvents host([](const std::string& name, const nlohmann::json& detail) {
        sudsrun::RaiseHostEvent(name, detail.dump());
    });
    sudsrun::SetHostObserver([] { host.Step(); });
    return sudsrun::RunWebShell(argc, argv, [](const sudsrun::Options& o) {
        std::string err = sudsrun::StartGame(o);
        if (!err.empty()) return err;
        if (o.autoplay || o.noSteer)
            sudsrun::AttachAutoplay(
                o.noSteer ? sudsrun::AutoplayBot::Mode::NoSteer : sudsrun::AutoplayBot::Mode::Play,
                float(o.dt));
        else
            FirstTimeHints::Attach();  // a player's game
        return err;
    });
}
