#pragma once
// The daily level's controls. The start screen's "每日挑战" button makes
// today's level and plays it; making it plays it through with the bot first
// (framework/DailyRun.h), so the press is carried out between frames. The
// button shows while a level waits for its start and no daily level is being
// played. On the level-complete panel the note tells the daily bonus paid, or,
// on the win of the last catalogue level (its level number, which is passed
// once), that every level is done and the daily level waits.
#include <string>

#include "platform/assets/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

class DailyChallenge : public eng::Component {
  public:
    static void Describe(eng::Fields<DailyChallenge>& f);

    eng::Ref<eng::GameObject> button;  // on the start screen
    eng::Ref<eng::Text> note;          // on the level-complete panel, hidden until a win

    void OnStart() override;
    void OnFrame() override;
    // The button's press: today's level from the next frame on.
    void DailyButton();
    // The win's note; `bonus` is what the daily win paid.
    void ShowWinNote(float bonus);
    // What the note says after a win: a text key (null for nothing) and its "{}".
    struct Note {
        const char* key = nullptr;
        std::string arg;
    };
    static Note WinNote(float bonus);

  private:
    bool asked_ = false;
};
