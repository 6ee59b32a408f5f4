#include "game/scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/SoundController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/TrafficMovesText.h"
#include "game/scenes/SdkStarter.h"

namespace game {
namespace {

engine::Text& AddText(engine::GameObject& parent, const char* name, const char* text = "") {
  engine::Text& t = parent.AddChild(name).AddComponent<engine::Text>();
  t.text = text;
  return t;
}

// Places a HUD text at one point of its parent (anchor and pivot alike), in canvas units.
engine::Text& Layout(engine::Text& t, glm::vec2 anchor, glm::vec2 size, glm::vec2 position, int fontSize,
                     engine::TextAnchor alignment, bool bold = false) {
  t.gameObject().AddComponent<engine::RectTransform>().Place(anchor, size, position);
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.bold = bold;
  return t;
}

}  // namespace

void BuildGameScene(engine::Scene& scene, engine::AssetCatalogue& catalogue) {
  // Saved progress is loaded before this scene opens, by the keeper of progress that the start
  // scene (or the headless game) made. The SDK serves the game's ads from the level scene too:
  // the very first launch comes here straight from the start scene, never through the menu.
  scene.CreateObject("SdkStarter").AddComponent<SdkStarter>();

  engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  // Looking down at the board from behind its bottom edge, tilted.
  cameraObject.transform().SetPosition({0.0f, 40.0f, -24.0f});
  cameraObject.transform().SetRotation(engine::Euler(60.0f, 0.0f, 0.0f));
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographicSize = 10.0f;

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
  scene.CreateObject("SoundController").AddComponent<SoundController>();

  // The level screen comes before the level controller, which calls into it as it wakes.
  // Laid out for a 540 x 960 portrait screen and scaled to the real one. The top line: coins on
  // the left, the level in the middle, the moves left on the right, over a dim band that keeps
  // white text readable on any board (it lets taps through to the board).
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  UIManager& ui = canvas.AddComponent<UIManager>();
  engine::GameObject& topBar = canvas.AddChild("TopBar");
  topBar.AddComponent<engine::RectTransform>().Stretch({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -100.0f}, {0.0f, 0.0f});
  engine::Image& band = topBar.AddComponent<engine::Image>();
  band.color = {0.0f, 0.0f, 0.0f, 0.3f};
  band.raycastTarget = false;
  using engine::TextAnchor;
  ui.levelNumberText = &Layout(AddText(canvas, "LevelNumberText"), {0.5f, 1.0f}, {220, 60}, {0, -20}, 38,
                               TextAnchor::MiddleCenter, true);
  ui.movesCountText = &Layout(AddText(canvas, "MovesCountText"), {1.0f, 1.0f}, {160, 60}, {-16, -20}, 28,
                              TextAnchor::MiddleRight);
  ui.movesCountText->gameObject().SetActive(false);  // shown once a board is placed
  ui.cashText = &Layout(AddText(canvas, "CashText"), {0.0f, 1.0f}, {120, 60}, {58, -20}, 30, TextAnchor::MiddleLeft, true);
  engine::Text& coin = Layout(AddText(ui.cashText->gameObject(), "CoinIcon", "\uf111"), {0.0f, 0.5f}, {36, 36},
                              {-44, 0}, 30, TextAnchor::MiddleCenter);
  coin.icon = true;
  coin.color = {1.0f, 0.8f, 0.2f, 1.0f};
  // These belong to panels that are not built yet (the level-complete bar, the power-up locks):
  // they keep their values but draw nothing until their panels place them.
  ui.successCoinsBarText = &AddText(canvas, "SuccessCoinsBarText");
  ui.hollowtext = &AddText(canvas, "HollowText");
  ui.chartext = &AddText(canvas, "CharText");
  for (engine::Text* unplaced : {ui.successCoinsBarText, ui.hollowtext, ui.chartext}) unplaced->SetEnabled(false);
  engine::GameObject& failPanel = canvas.AddChild("LevelFailPanel");
  ui.levelFailPanel = &failPanel;
  ui.levelFailOutOfMoves = &failPanel.AddChild("OutOfMoves");
  ui.levelFailPedestrianHit = &failPanel.AddChild("PedestrianHit");
  ui.levelfailReviveAdTxt = &Layout(AddText(failPanel, "ReviveAdText", "REVIVE"), {0.5f, 0.25f}, {300, 70}, {0, 0}, 40,
                                    TextAnchor::MiddleCenter, true);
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
