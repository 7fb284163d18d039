#pragma once
// `--validate` on level sources: each source under levels/src must build, and
// the committed track template must be exactly what it builds.
namespace sudsrun {

// Adds the check; the programs that validate (the game's main, the tests) call it
// at start-up, beside the Register calls.
void AddLevelSourceCheck();

}  // namespace sudsrun
