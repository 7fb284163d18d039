/*
 * Builds the row of markers once, then moves the current mark along it. StartStageUIManager has to
 * run first, since NextStage and Finish only repaint the markers it stored in stageInds.
 * stageNumber is the index of the current marker, starting at 0.
 */
#include "ui/StageUIManager.h"

#include "framework/EX_GameManager.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

void StageUIManager::Describe(eng::Fields<StageUIManager>& f) {
    f.Add("stageIndicatorPrefab", &StageUIManager::stageIndicatorPrefab)
        .Add("completedSprite", &StageUIManager::completedSprite)
        .Add("currentSprite", &StageUIManager::currentSprite)
        .Method("StartStageUIManager", &StageUIManager::StartStageUIManager);
}

// Marker i is moved 30 * i to the right, then the whole row moves left. With 3 stages the offsets
// are 0, 30 and 60 and the row shifts by 15 * 3 - 15 = 30, so the markers stand at -30, 0 and 30.
void StageUIManager::StartStageUIManager() {
    EX_GameManager* game = EX_GameManager::Instance();
    stageCount = game ? game->stageCount : 0;
    for (int i = 0; i < stageCount; ++i) {
        eng::GameObject* marker = eng::Instantiate(stageIndicatorPrefab, &transform());
        // Without an instance the build ends here, before the centring and the first picture.
        if (!marker) return;
        if (auto* rect = marker->GetComponent<eng::UIRect>())
            rect->anchoredPosition.x += float(30 * i);
        if (marker->transform().childCount() > 0)
            if (auto* label =
                    marker->transform().GetChild(0)->gameObject().GetComponent<eng::Text>())
                label->SetText(std::to_string(i + 1));
        stageInds.emplace_back(marker);
    }
    // 30 units between markers: shifting by half the row's width centres it.
    if (auto* rect = GetComponent<eng::UIRect>())
        rect->anchoredPosition.x -= float(15 * stageCount - 15);
    SetPicture(0, currentSprite);
}

// From stage 0, marker 0 becomes completed, marker 1 current and stageNumber 1. On the last stage
// the second call falls outside the row and does nothing.
void StageUIManager::NextStage() {
    SetPicture(stageNumber, completedSprite);
    SetPicture(stageNumber + 1, currentSprite);
    ++stageNumber;
}

// Takes the last marker from the row's size, not from stageNumber. An empty row gives -1, which
// SetPicture ignores.
void StageUIManager::Finish() {
    SetPicture(int(stageInds.size()) - 1, completedSprite);
}

void StageUIManager::SetPicture(int marker, const std::string& sprite) {
    // This range check is what lets the callers pass an index before or past the row.
    if (marker < 0 || marker >= int(stageInds.size())) return;
    if (eng::GameObject* go = stageInds[size_t(marker)].Get())
        if (auto* image = go->GetComponent<eng::Image>()) image->SetSprite(sprite);
}
