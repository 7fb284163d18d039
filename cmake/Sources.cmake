# The sources of each folder under src/, listed by hand: a folder is a room and
# builds into exactly one library (see CMakeLists.txt), so where a file lives
# says what it may use and who links it. A new file goes into its folder's list;
# configuring stops and names any source under src/ that no list holds.

# sudsrun_sources(VAR folder file...): VAR = the files, as paths from the top.
function(sudsrun_sources var folder)
  list(TRANSFORM ARGN PREPEND src/${folder}/)
  set(${var} ${ARGN} PARENT_SCOPE)
  set_property(GLOBAL APPEND PROPERTY SUDSRUN_LISTED_SOURCES ${ARGN})
endfunction()

sudsrun_sources(SUDSRUN_CORE platform/core
  Component.cpp
  Engine.cpp
  GameObject.cpp
  Log.cpp
  Object.cpp
  Time.cpp
  Transform.cpp
  WholeFile.cpp
)
sudsrun_sources(SUDSRUN_TWEEN platform/tween
  TweenId.cpp
  TweenStore.cpp
  Tweens.cpp
)
sudsrun_sources(SUDSRUN_PHYSICS platform/physics
  AabbTree.cpp
  BoxCollider.cpp
  CapsuleCollider.cpp
  Collider.cpp
  MeshCollider.cpp
  MeshShape.cpp
  Physics.cpp
  PhysicsWorld.cpp
  Rigidbody.cpp
  Shape.cpp
  SphereCollider.cpp
)
sudsrun_sources(SUDSRUN_MEDIA platform/media
  Animation.cpp
  AnimationClip.cpp
  AnimationCurve.cpp
  Animator.cpp
  Camera.cpp
  DisplayPose.cpp
  LiquidVolume.cpp
  Material.cpp
  Mesh.cpp
  MeshAsset.cpp
  MeshDetail.cpp
  MeshFilter.cpp
  MeshRenderer.cpp
  MeshWeld.cpp
  MinMaxCurve.cpp
  PaintSphere.cpp
  PaintSystem.cpp
  PaintableTexture.cpp
  ParticleSystem.cpp
  ParticleSystemRenderer.cpp
  Primitives.cpp
  Renderer.cpp
  Scenery.cpp
  Shader.cpp
  Theme.cpp
)
sudsrun_sources(SUDSRUN_UI platform/ui
  Button.cpp
  Canvas.cpp
  Image.cpp
  InterfaceTextScale.cpp
  KeyFocus.cpp
  Slider.cpp
  Text.cpp
  TextTable.cpp
  UI.cpp
  UILayoutStep.cpp
  UIRect.cpp
  UITweens.cpp
  WidePlacement.cpp
)
sudsrun_sources(SUDSRUN_SERVICES platform/services
  Analytics.cpp
  AnalyticsPublisher.cpp
  AnalyticsSettings.cpp
  AnalyticsSocial.cpp
  Calendar.cpp
  Haptics.cpp
  Input.cpp
  InputTrace.cpp
  MotionPreference.cpp
  Pause.cpp
  Random.cpp
  StateDump.cpp
  Store.cpp
  StoreBrowser.cpp
  StoreFile.cpp
  StorePath.cpp
  StorePrefs.cpp
  StoreValue.cpp
)
sudsrun_sources(SUDSRUN_ASSETS platform/assets
  AssetDatabase.cpp
  JsonText.cpp
  LoadContext.cpp
  Registry.cpp
  Scenes.cpp
  Template.cpp
  Validate.cpp
)
sudsrun_sources(SUDSRUN_AUDIO platform/audio
  Audio.cpp
  SoundBank.cpp
  Synth.cpp
)
sudsrun_sources(SUDSRUN_FRAME platform/frame
  EngineFrame.cpp
  PlatformComponents.cpp
)
sudsrun_sources(SUDSRUN_RENDER platform/render
  BuiltinTextures.cpp
  CameraView.cpp
  FontAtlas.cpp
  Frustum.cpp
  GameRenderer.cpp
  GpuMeshCache.cpp
  LabelFit.cpp
  MeshPass.cpp
  OpaqueOrder.cpp
  PaintMaskTextures.cpp
  ParticlePass.cpp
  PngFile.cpp
  PropMeshes.cpp
  RenderScale.cpp
  RenderTarget.cpp
  SceneCollector.cpp
  SceneryLayout.cpp
  ScreenBox.cpp
  ScreenDetail.cpp
  ShaderProgram.cpp
  Shaders.cpp
  SkyPass.cpp
  SpriteShapes.cpp
  TextLayout.cpp
  UiBatches.cpp
  UiPass.cpp
  UpscalePass.cpp
)
sudsrun_sources(SUDSRUN_SHELL platform/shell
  Frame.cpp
  HeadlessRunner.cpp
  OffscreenSession.cpp
  OpenAlDevice.cpp
  Options.cpp
  RenderBench.cpp
  RenderFloor.cpp
  Screenshot.cpp
  Window.cpp
)
sudsrun_sources(SUDSRUN_WEB_SHELL platform/shell/web
  HostPage.cpp
  LocalStorage.cpp
  WebHaptics.cpp
  WebShell.cpp
)
sudsrun_sources(SUDSRUN_FRAMEWORK framework
  CameraFollow.cpp
  DailyRun.cpp
  EX_GameManager.cpp
  EX_Level.cpp
  EX_LevelManager.cpp
  EX_TimeManager.cpp
  GameComponents.cpp
  GameManager.cpp
  GroundScaler.cpp
  MoneyFormat.cpp
  SharedRun.cpp
  Singleton.cpp
  SkinCatalogue.cpp
  StoredNumbers.cpp
  Wallet.cpp
  Wardrobe.cpp
)
sudsrun_sources(SUDSRUN_PLAYER player
  PaintSpheres.cpp
  PlayerContacts.cpp
  PlayerDirtCleaning.cpp
  PlayerLocomotion.cpp
  PlayerRunOut.cpp
  PlayerSoapSpending.cpp
  PlayerSoapStack.cpp
  PlayerSoapVisuals.cpp
  PlayerSqueegee.cpp
  PlayerStateDump.cpp
)
sudsrun_sources(SUDSRUN_TRACK track
  Bucket.cpp
  Gate.cpp
  LiquidTweens.cpp
  Money.cpp
  Obstacle.cpp
  ObstacleMovement.cpp
  SoapGround.cpp
  SoapPiece.cpp
  Traps.cpp
  TriggerEvents.cpp
)
sudsrun_sources(SUDSRUN_PHASES phases
  Finish.cpp
  PhaseEnd.cpp
  SecondPhaseController.cpp
  SecondPhaseHint.cpp
  SoapDebris.cpp
)
sudsrun_sources(SUDSRUN_GAME_UI ui
  CheatManager.cpp
  DailyChallenge.cpp
  EX_UIManager.cpp
  FirstTimeHints.cpp
  GameSettings.cpp
  LevelProgress.cpp
  PauseMenu.cpp
  SettingsMenu.cpp
  SkinShop.cpp
  StageUIManager.cpp
  StartControl.cpp
  TextKeys.cpp
  TutorialHint.cpp
  UIManager.cpp
)
sudsrun_sources(SUDSRUN_EFFECTS effects
  CalmMotion.cpp
  ChangePop.cpp
  CharacterMotion.cpp
  GameHaptics.cpp
  KindIconShapes.cpp
  KindIcons.cpp
  ParticleTweens.cpp
  Ragdoll.cpp
  SkinLook.cpp
  SoapLook.cpp
  SoundCues.cpp
)
sudsrun_sources(SUDSRUN_ANALYTICS analytics
  DesignEvents.cpp
  Facebook_Manager.cpp
  LevelEvents.cpp
)
sudsrun_sources(SUDSRUN_TEMPLATE template
  PlayerRunnerController.cpp
)
sudsrun_sources(SUDSRUN_TOOLS tools
  AutoplayBot.cpp
  AutoplayDriver.cpp
  BotNextLane.cpp
  BotPlanner.cpp
  BotTrackView.cpp
  CommandLine.cpp
  DailyMaker.cpp
  GenerateLevel.cpp
  HostEvents.cpp
  Inflate.cpp
  LevelBuilder.cpp
  LevelGenerator.cpp
  LevelLink.cpp
  LevelMap.cpp
  LevelProof.cpp
  LevelSource.cpp
  LevelSourceCheck.cpp
  LevelSourceLimits.cpp
  MapCanvas.cpp
  MapPainter.cpp
  Options.cpp
  PlayLevels.cpp
  SegmentKinds.cpp
  SetGround.cpp
  SharedMaker.cpp
  SourceReader.cpp
  StartGame.cpp
  Studio.cpp
  TrackWriter.cpp
)
# The programs' entry points (native and web).
set(SUDSRUN_MAIN src/tools/main.cpp)
set(SUDSRUN_WEB_MAIN src/tools/web_main.cpp)
set_property(GLOBAL APPEND PROPERTY SUDSRUN_LISTED_SOURCES ${SUDSRUN_MAIN} ${SUDSRUN_WEB_MAIN})

# Every source under src/ is in exactly one list above.
file(GLOB_RECURSE sudsrun_all_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} src/*.cpp)
get_property(sudsrun_listed GLOBAL PROPERTY SUDSRUN_LISTED_SOURCES)
set(sudsrun_unlisted ${sudsrun_all_sources})
list(REMOVE_ITEM sudsrun_unlisted ${sudsrun_listed})
if(sudsrun_unlisted)
  list(JOIN sudsrun_unlisted "\n  " sudsrun_unlisted)
  message(FATAL_ERROR "sources in no list of cmake/Sources.cmake (add each to its folder's list):\n  ${sudsrun_unlisted}")
endif()
set(sudsrun_twice ${sudsrun_listed})
list(REMOVE_DUPLICATES sudsrun_twice)
list(LENGTH sudsrun_twice sudsrun_distinct)
list(LENGTH sudsrun_listed sudsrun_count)
if(NOT sudsrun_distinct EQUAL sudsrun_count)
  message(FATAL_ERROR "cmake/Sources.cmake lists a source twice")
endif()
