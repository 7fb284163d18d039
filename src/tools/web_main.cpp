// The web build's entry point: registers the component types, then the web
// shell runs the game, with the bot when the page asks for it (?autoplay) and
// else with a new player's first-time gestures, and tells the page that embeds
// it when play starts and stops.
#include "framework/GameComponents.h"
#include "platform/frame/PlatformComponents.h"
#include "platform/shell/web/HostPage.h"
#include "platform/shell/web/WebShell.h"
#include "tools/DailyMaker.h"
#include "tools/HostEvents.h"
#include "tools/StartGame.h"

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    sudsrun::OfferDailyLevels();
    static sudsrun::HostEvents host([](const std::string& name, const nlohmann::json& detail) {
        sudsrun::RaiseHostEvent(name, detail.dump());
    });
    sudsrun::SetHostObserver([] { host.Step(); });
    sudsrun::Options o;
    const std::string err = sudsrun::ParseOptions(argc, argv, o);
    // A player's game, unless the bot plays.
    o.onboarding = !o.autoplay && !o.noSteer;
    return sudsrun::RunWebShell(o, err, sudsrun::StarterFor(o));
}
