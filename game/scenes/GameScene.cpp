#include "game/scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/LevelBanner.h"
#include "game/flow/LevelScreen.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/scenes/SdkStarter.h"
#include "game/tutorial/CameraController.h"

namespace game {

void BuildGameScene(engine::Scene& scene, engine::AssetCatalogue& catalogue) {
  // Saved progress is loaded before this scene opens, by the keeper of progress that the start
  // scene (or the headless game) made. The SDK serves the game's ads from the level scene too:
  // the very first launch comes here straight from the start scene, never through the menu.
  scene.CreateObject("SdkStarter").AddComponent<SdkStarter>();
  // The level's banner, after the SDK start it may wait for.
  scene.CreateObject("LevelBanner").AddComponent<LevelBanner>();

  engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  // Looking down at the board from behind its bottom edge, tilted.
  cameraObject.transform().SetPosition({0.0f, 40.0f, -24.0f});
  cameraObject.transform().SetRotation(engine::Euler(60.0f, 0.0f, 0.0f));
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 10.0f;
  // The board eases into view: from a little wider to its own framing, once it is placed.
  CameraController& zoom = cameraObject.AddComponent<CameraController>();
  zoom.endOnFraming = true;

  engine::GameObject& ground = scene.CreateObject("Ground");
  ground.SetTag("Ground");
  // Far wider than any framing, so no edge ever shows.
  engine::MeshRenderer& groundLook = ground.AddComponent<engine::MeshRenderer>();
  groundLook.shape = engine::MeshShape::Ground;
  groundLook.size = {200.0f, 0.0f, 200.0f};
  groundLook.color = {0.55f, 0.74f, 0.52f, 1.0f};

  GamePlayManager& rules = scene.CreateObject("GamePlayManager").AddComponent<GamePlayManager>();
  // The scene's playback rate: each playback step closes rewindSpeed × frame time of the way to
  // the popped pose. The component's default of 1 closes 0.5 % per 5 ms frame, so a crashed
  // vehicle would sit still and jump home at the end; at 120 it visibly drives back along its path.
  rules.rewindSpeed = 120.0f;

  // The level screen comes before the level controller, which calls into it as it wakes.
  BuildLevelScreen(scene);

  LevelController& controller = scene.CreateObject("LevelController").AddComponent<LevelController>();
  controller.catalogue = &catalogue;
}

void RegisterGameScene(engine::World& world, engine::AssetCatalogue& catalogue) {
  world.scenes().Register(kGameSceneName, [&catalogue](engine::Scene& scene) { BuildGameScene(scene, catalogue); });
}

}  // namespace game
