#pragma once
// The stage indicator: a row of numbered markers, one per stage of the level;
// done stages show the completed picture, the current one the current picture.
// Driven by NextStage of the game manager. Reached as StageUIManager::Instance().
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "platform/assets/FieldsFwd.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class StageUIManager : public Singleton<StageUIManager> {
  public:
    static void Describe(eng::Fields<StageUIManager>& f);

  private:
    int stageCount = 0;

  public:
    // One marker: a UI element with a picture whose first child carries a text label.
    eng::TemplateRef stageIndicatorPrefab;
    // Sprite names of a completed and of the current stage.
    std::string completedSprite;
    std::string currentSprite;

    // Builds the row for the game manager's stageCount, centred where this element stands.
    void StartStageUIManager();
    // Completes the current marker and makes the next one current.
    void NextStage();
    // Completes the last marker.
    void Finish();

    const std::vector<eng::Ref<eng::GameObject>>& Markers() const { return stageInds; }

  private:
    void SetPicture(int marker, const std::string& sprite);

    int stageNumber = 0;
    std::vector<eng::Ref<eng::GameObject>> stageInds;
};
