#pragma once
// This game's level manager: at every scene load it reads the stored level
// number, picks the catalogue entry for it and builds that level's track.
#include "framework/EX_Level.h"
#include "framework/LevelManager.h"
#include "platform/assets/FieldsFwd.h"

class EX_LevelManager : public LevelManager<EX_LevelManager, EX_Level> {
  public:
    static void Describe(eng::Fields<EX_LevelManager>& f);

    // Level number of the running level, from 0 (shown and reported plus 1).
    int currentLevelNumber = 0;

    LevelPtr LoadLevel(int index) override;
    // Offered for levels that report their completion; does nothing.
    void LevelCompleted() {}

    // Stored "level" -> entry (random beyond the catalogue) -> track built; time scale 1.
    // With a stand-in set, its track is built instead, and the level number is still
    // the stored one.
    void OnCreate() override;

    // A level played in place of the catalogue's at every scene load until it is
    // set back to none: the daily level, or a generated level being proven.
    static void SetStandIn(LevelPtr level);
    static const LevelPtr& StandIn();
};
