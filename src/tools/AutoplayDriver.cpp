#include "tools/AutoplayDriver.h"

#include <memory>

#include "platform/core/Engine.h"

namespace sudsrun {

namespace {

struct Driver {
    std::unique_ptr<AutoplayBot> bot;
    int system = 0;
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
            Driver& dr = D();
            if (dr.system) eng::Engine::Get().RemoveSystem(dr.system);
            dr.system = 0;
            dr.bot.reset();
        });
    }
    if (d.system) engine.RemoveSystem(d.system);
    d.bot = std::make_unique<AutoplayBot>(mode, frameSeconds);
    // Last of the frame systems: the frame's own state is settled.
    d.system = engine.AddFrameSystem(1000, [](float) {
        if (AutoplayBot* bot = D().bot.get()) bot->BeforeFrame();
    });
}

AutoplayBot* AttachedAutoplay() {
    return D().bot.get();
}

}  // namespace sudsrun
