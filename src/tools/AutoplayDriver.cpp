#include "tools/AutoplayDriver.h"

#include <memory>

#include "platform/core/Engine.h"

namespace sudsrun {

namespace {

struct Driver {
    std::unique_ptr<AutoplayBot> bot;
    bool hooked = false;
};

Driver& D() {
    static Driver d;
    return d;
}

}  // namespace

void AttachAutoplay(AutoplayBot::Mode mode, float frameSeconds) {
    eng::Engine& engine = eng::Engine::Get();
    Driver& d = D();
    if (!d.hooked) {
        d.hooked = true;
        // A cleared engine ends the game the bot was playing.
        engine.AddResetListener([] {
            eng::Engine::Get().SetFrameDriver({});
            D().bot.reset();
        });
    }
    d.bot = std::make_unique<AutoplayBot>(mode, frameSeconds);
    // The frame's own state is settled when the engine calls its driver.
    engine.SetFrameDriver([] {
        if (AutoplayBot* bot = D().bot.get()) bot->BeforeFrame();
    });
}

AutoplayBot* AttachedAutoplay() {
    return D().bot.get();
}

}  // namespace sudsrun
