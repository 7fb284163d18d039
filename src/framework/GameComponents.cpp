/*
 * Declares the text keys, then ties the game's component types to the names scenes use, and
 * finally adds state-dump parts, asset-folder checks and the listeners that last the whole run.
 * Everything happens in one function that only sets up tables and callbacks for later use. It has
 * to finish before the first scene load, because the loader resolves component names against this
 * list.
 */
#include "framework/GameComponents.h"

#include "analytics/DesignEvents.h"
#include "analytics/Facebook_Manager.h"
#include "analytics/LevelEvents.h"
#include "effects/ChangePop.h"
#include "effects/CharacterMotion.h"
#include "effects/GameHaptics.h"
#include "effects/SkinLook.h"
#include "effects/SoapLook.h"
#include "effects/SoundCues.h"
#include "framework/CameraFollow.h"
#include "framework/EX_GameManager.h"
#include "framework/EX_Level.h"
#include "framework/EX_LevelManager.h"
#include "framework/EX_TimeManager.h"
#include "framework/GroundScaler.h"
#include "framework/SkinCatalogue.h"
#include "framework/Wardrobe.h"
#include "phases/Finish.h"
#include "phases/PhaseEnd.h"
#include "phases/SecondPhaseController.h"
#include "phases/SecondPhaseHint.h"
#include "phases/SoapDebris.h"
#include "platform/assets/Registry.h"
#include "player/PaintSpheres.h"
#include "player/PlayerController.h"
#include "player/PlayerStateDump.h"
#include "template/EmptyComponents.h"
#include "template/PlayerRunnerController.h"
#include "track/Bucket.h"
#include "track/Gate.h"
#include "track/Money.h"
#include "track/Obstacle.h"
#include "track/ObstacleMovement.h"
#include "track/SoapGround.h"
#include "track/SoapPiece.h"
#include "track/Traps.h"
#include "track/TriggerEvents.h"
#include "ui/CheatManager.h"
#include "ui/DailyChallenge.h"
#include "ui/EX_UIManager.h"
#include "ui/LevelProgress.h"
#include "ui/PauseMenu.h"
#include "ui/SettingsMenu.h"
#include "ui/StageUIManager.h"
#include "ui/StartControl.h"
#include "ui/TextKeys.h"
#include "ui/TutorialHint.h"

void RegisterGameComponents() {
    using eng::RegisterComponent;
    TextKeys::DeclareTextKeys();
    // framework
    RegisterComponent<CameraFollow>("CameraFollow");
    // The string is the name the loader looks up, separate from the C++ type. Renaming the class
    // alone keeps scenes loading, while changing the string makes those that use the old name
    // fail.
    RegisterComponent<EX_GameManager>("EX_GameManager");
    // Its OnCreate instantiates the level's track during the scene load, so the component types
    // used by track templates must be registered by then too, not just those named in the scene.
    RegisterComponent<EX_LevelManager>("EX_LevelManager");
    RegisterComponent<EX_TimeManager>("EX_TimeManager");
    RegisterComponent<GroundScaler>("GroundScaler");
    // player
    RegisterComponent<PaintSpheres>("PaintSpheres");
    RegisterComponent<PlayerController>("PlayerController");
    // track
    RegisterComponent<Bucket>("Bucket");
    RegisterComponent<Gate>("Gate");
    // This is the track component; the wallet balance read through EX_GameManager::Money() is a
    // separate thing with the same name.
    RegisterComponent<Money>("Money");
    RegisterComponent<Obstacle>("Obstacle");
    RegisterComponent<ObstacleMovement>("ObstacleMovement");
    RegisterComponent<SoapGround>("SoapGround");
    RegisterComponent<SoapPiece>("SoapPiece");
    RegisterComponent<Traps>("Traps");
    RegisterComponent<TriggerEvents>("TriggerEvents");
    // phases
    RegisterComponent<Finish>("Finish");
    RegisterComponent<SecondPhaseController>("SecondPhaseController");
    RegisterComponent<SecondPhaseHint>("SecondPhaseHint");
    RegisterComponent<PhaseEnd>("PhaseEnd");
    RegisterComponent<SoapDebris>("SoapDebris");
    // ui
    RegisterComponent<CheatManager>("CheatManager");
    // GameManagerBase::WinLevel looks for an active one on a win and carries on without it, so
    // that path does not require it in the scene.
    RegisterComponent<DailyChallenge>("DailyChallenge");
    RegisterComponent<EX_UIManager>("EX_UIManager");
    RegisterComponent<PauseMenu>("PauseMenu");
    RegisterComponent<SettingsMenu>("SettingsMenu");
    RegisterComponent<StageUIManager>("StageUIManager");
    RegisterComponent<StartControl>("StartControl");
    RegisterComponent<LevelProgress>("LevelProgress");
    RegisterComponent<TutorialHint>("TutorialHint");
    // effects
    RegisterComponent<ChangePop>("ChangePop");
    RegisterComponent<SoundCues>("SoundCues");
    // analytics
    RegisterComponent<Facebook_Manager>("Facebook_Manager");
    // template
    RegisterComponent<CODE_DragAndDrop>("CODE_DragAndDrop");
    RegisterComponent<CODE_Joystick>("CODE_Joystick");
    RegisterComponent<CODE_PixelShot>("CODE_PixelShot");
    RegisterComponent<CODE_Swerve1D>("CODE_Swerve1D");
    RegisterComponent<CODE_Swerve2D>("CODE_Swerve2D");
    RegisterComponent<PlayerRunnerController>("PlayerRunnerController");
    // The game's parts of the state dump and its folders' checks.
    AddGameStateDump();
    AddPlayerStateDump();
    AddUiStateDump();
    AddCueFileCheck();
    // Only stores a callback for the "levels" folder; no level file is read at this point.
    AddLevelFileCheck();
    SkinCatalogue::AddSkinFileCheck();
    Wardrobe::AddStateDump();
    // Whole-run listeners of the game's events.
    LevelEvents::Install();
    // Listeners of one event run in the order they subscribed, so the sequence of these installs
    // decides who reacts first to a shared event. Subscribing at start-up also puts them ahead of
    // scene components, which subscribe when they are created.
    DesignEvents::Install();
    GameHaptics::Install();
    ChangePops::Install();
    // Drawn only: runs when a renderer draws the game.
    InstallCharacterMotion();
    InstallSkinLook();  // after the motion (the hat follows the head), before the trail's colour is
                        // read
    InstallSoapLook();
}
