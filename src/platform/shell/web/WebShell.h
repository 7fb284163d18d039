#pragma once
// The web shell: the game in a WebGL 2 canvas of our own page. Touch (the first
// finger only) and the mouse drive the pointer; the browser's frame callback
// runs the same GameFrame as the native window; a hidden page pauses. Options
// come from the page's query string (?autoplay&level=3 is --autoplay --level 3).
#include "platform/shell/Screenshot.h"

namespace sudsrun {

// Opens the canvas's context, starts the game with `start` and hands the frame
// loop to the browser. `arguments` are the page's, as the program read them;
// `error`, when not empty, what was wrong with them. Returns at once (0), or 1
// when the game cannot start (the page then says why).
int RunWebShell(const ShellOptions& arguments, const std::string& error, const GameStarter& start);

}  // namespace sudsrun
