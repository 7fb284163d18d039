// The web build's entry point: registers the component types, then the web
// shell runs the game, with the bot when the page asks for it (?autoplay).
#include "framework/GameComponents.h"
#include "platform/frame/PlatformComponents.h"
#include "platform/shell/HeadlessRunner.h"
#include "platform/shell/web/WebShell.h"
#include "tools/AutoplayDriver.h"

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    return sudsrun::RunWebShell(argc, argv, [](const sudsrun::Options& o) {
        std::string err = sudsrun::StartGame(o);
        if (err.empty() && (o.autoplay || o.noSteer))
            sudsrun::AttachAutoplay(
                o.noSteer ? sudsrun::AutoplayBot::Mode::NoSteer : sudsrun::AutoplayBot::Mode::Play,
                float(o.dt));
        return err;
    });
}
