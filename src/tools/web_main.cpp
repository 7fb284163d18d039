// The web build's entry point: registers the component types, then the web
// shell runs the game, with the bot when the page asks for it (?autoplay).
#include "framework/GameComponents.h"
#include "platform/frame/PlatformComponents.h"
#include "platform/shell/web/WebShell.h"
#include "tools/StartGame.h"

int main(int argc, char** argv) {
    eng::RegisterPlatformComponents();
    RegisterGameComponents();
    sudsrun::Options o;
    const std::string err = sudsrun::ParseOptions(argc, argv, o);
    return sudsrun::RunWebShell(o, err, sudsrun::StarterFor(o));
}
