// The web build's entry point: registers the component types, then the web
// shell runs the game, with the bot when the page asks for it (?autoplay) and
// else with a new player's first-time gestures, and tells the page that embeds
// it when play starts and stops. The studio page (editor.html) runs no game:
// it starts the studio's engine and calls the sudsrun_studio_* functions.
#include <cstdint>
#include <string>

#include "framework/GameComponents.h"
#include "platform/frame/PlatformComponents.h"
#include "platform/shell/web/HostPage.h"
#include "platform/shell/web/WebShell.h"
#include "tools/DailyMaker.h"
#include "tools/HostEvents.h"
#include "tools/StartGame.h"
#include "tools/Studio.h"

namespace {

void Register() {
    static const bool registered = [] {
        eng::RegisterPlatformComponents();
        RegisterGameComponents();
        sudsrun::OfferDailyLevels();
        return true;
    }();
    (void)registered;
}

// The studio's last answer and map, kept for the page to read.
std::string& Answer() {
    static std::string text;
    return text;
}
eng::Pixels& Map() {
    static eng::Pixels map;
    return map;
}

}  // namespace

int main(int argc, char** argv) {
    sudsrun::MarkStartStage("main");
    Register();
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

// The studio page's calls (tools/Studio.h); each answer lives until the next call.
extern "C" {

__attribute__((used)) const char* sudsrun_studio_start() {
    Register();
    Answer() = sudsrun::StartStudio(sudsrun::Options{});
    return Answer().c_str();
}

__attribute__((used)) const char* sudsrun_studio_check(const char* source, double pixelsPerMetre) {
    Answer() = sudsrun::CheckStudioSource(source, float(pixelsPerMetre), Map());
    return Answer().c_str();
}

// The last checked source's map: RGBA rows, top first (its size is in the answer).
__attribute__((used)) const uint8_t* sudsrun_studio_map() {
    return Map().rgba.data();
}

__attribute__((used)) const char* sudsrun_studio_play(const char* source) {
    Answer() = sudsrun::PlayStudioSource(source);
    return Answer().c_str();
}

__attribute__((used)) const char* sudsrun_studio_generate(double seed, int difficulty) {
    Answer() = sudsrun::GenerateStudioSource(uint32_t(seed), difficulty);
    return Answer().c_str();
}

}  // extern "C"
