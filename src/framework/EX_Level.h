#pragma once
// This game's level asset: the template holding one level's track.
#include "framework/Level.h"
#include "platform/assets/FieldsFwd.h"
#include "platform/assets/TemplateRef.h"
#include "platform/media/Theme.h"

class EX_Level : public Level {
  public:
    static void Describe(eng::Fields<EX_Level>& f);

    // The level's track (grounds, gates, obstacles, buckets, walls, finish).
    eng::TemplateRef levelPrefab;
    // The level's look (sky, track and scenery colours); none keeps the templates' own.
    std::shared_ptr<eng::Theme> theme;

    // Instantiates the track at the template's own pose, with no parent, in the level's theme.
    void InitiliazeLevel() override;
};

// Adds the check of assets/levels to --validate; RegisterGameComponents calls it.
void AddLevelFileCheck();
