#include "game/scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/flow/SoundController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/TrafficMovesText.h"

namespace game {
namespace {

engine::Text& AddText(engine::GameObject& parent, const char* name, const char* text = "") {
  engine::Text& t = parent.AddChild(name).AddComponent<engine::Text>();
  t.text = text;
  return t;
}

}  // namespace

void BuildGameScene(engine::Scene& scene, engine::AssetCatalogue& catalogue) {
  // The keeper of saved progress lives across scenes; a second one removes itself.
  scene.CreateObject("PlayerPrefsManager").AddComponent<PlayerPrefsManager>();

  engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  // Looking down at the board from behind its bottom edge, tilted.
  cameraObject.transform().SetPosition({0.0f, 40.0f, -24.0f});
  cameraObject.transform().SetRotation(engine::Euler(60.0f, 0.0f, 0.0f));
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 10.0f;

  scene.CreateObject("Ground").SetTag("Ground");

  scene.CreateObject("GamePlayManager").AddComponent<GamePlayManager>();
  scene.CreateObject("SoundController").AddComponent<SoundController>();

  // The level screen comes before the level controller, which calls into it as it wakes.
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  UIManager& ui = canvas.AddComponent<UIManager>();
  ui.levelNumberText = &AddText(canvas, "LevelNumberText");
  ui.movesCountText = &AddText(canvas, "MovesCountText");
  ui.movesCountText->gameObject().SetActive(false);  // shown once a board is placed
  ui.cashText = &AddText(canvas, "CashText");
  ui.successCoinsBarText = &AddText(canvas, "SuccessCoinsBarText");
  ui.hollowtext = &AddText(canvas, "HollowText");
  ui.chartext = &AddText(canvas, "CharText");
  engine::GameObject& failPanel = canvas.AddChild("LevelFailPanel");
  ui.levelFailPanel = &failPanel;
  ui.levelFailOutOfMoves = &failPanel.AddChild("OutOfMoves");
  ui.levelFailPedestrianHit = &failPanel.AddChild("PedestrianHit");
  ui.levelfailReviveAdTxt = &AddText(failPanel, "ReviveAdText", "REVIVE");
  failPanel.SetActive(false);
  for (auto [field, name] : {std::pair{&ui.walkingPeopleFUT, "WalkingPeopleFUT"}, {&ui.DoubleRoadFUT, "DoubleRoadFUT"},
                             {&ui.LeaderBoardFUT, "LeaderBoardFUT"}, {&ui.BossLevelFUT, "BossLevelFUT"},
                             {&ui.Shop_, "Shop"}}) {
    *field = &canvas.AddChild(name);
    (*field)->SetActive(false);
  }

  engine::GameObject& notice = scene.CreateObject("TrafficMovesText");
  TrafficMovesText& movesText = notice.AddComponent<TrafficMovesText>();
  movesText.textGO = &AddText(notice, "Text", "Traffic! Extra moves used").gameObject();
  movesText.textGO->SetActive(false);

  PowerUps& powerUps = canvas.AddChild("PowerUps").AddComponent<PowerUps>();
  powerUps.hollowCarFTU = &canvas.AddChild("HollowCarFTU");
  powerUps.hollowCarFTU->SetActive(false);

  engine::GameObject& popUp = canvas.AddChild("PopUp");
  popUp.SetActive(false);

  LevelController& controller = scene.CreateObject("LevelController").AddComponent<LevelController>();
  controller.catalogue = &catalogue;
  controller.popUpScript = &popUp;
}

void RegisterGameScene(engine::World& world, engine::AssetCatalogue& catalogue) {
  world.scenes().Register(kGameSceneName, [&catalogue](engine::Scene& scene) { BuildGameScene(scene, catalogue); });
}

}  // namespace game
