/*
 * Assembles the start scene as a tree of objects and wires its parts with plain pointers. The
 * progress keeper comes first, then the sound sources, the scene choice, the SDK's objects with
 * the game's dialogs and components, and the loading screen last. The order matters, because some
 * objects read what an earlier one set as it woke. Small helpers make each image or label and
 * return a reference, which the caller places on screen or gives to the loading controller.
 */
#include "game/scenes/SplashScene.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dialogs/SdkDialogs.h"
#include "game/flow/SoundManager.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/menus/SceneDecide.h"
#include "game/menus/SplashSceneController.h"
#include "game/race/RaceManager.h"
#include "game/remote/RemoteValueComponents.h"
#include "game/shop/ShopScreens.h"
#include "quillora/SdkObjects.h"

namespace game {
namespace {

using engine::TextAnchor;

// Images made here take no pointer hits, so decoration can't swallow a tap meant for something
// else.
engine::Image& AddImage(engine::GameObject& parent, const char* name, glm::vec4 color) {
  engine::Image& image = parent.AddChild(name).AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// Each label is centred in its own rectangle. With icon set, the string is a single symbol
// character, as for the car, and not words.
engine::Text& AddText(engine::GameObject& parent, const char* name, const char* text, int fontSize, glm::vec4 color,
                      bool bold = false, bool icon = false) {
  engine::Text& t = parent.AddChild(name).AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  t.bold = bold;
  t.icon = icon;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

// Returns the rectangle the object already has and adds one only when there is none, so no object
// ends up with a second.
engine::RectTransform& Rect(engine::Component& c) {
  engine::RectTransform* rect = c.gameObject().GetComponent<engine::RectTransform>();
  return rect ? *rect : c.gameObject().AddComponent<engine::RectTransform>();
}

constexpr glm::vec4 kNight{0.07f, 0.15f, 0.27f, 1.0f};
constexpr glm::vec4 kRoad{0.17f, 0.2f, 0.25f, 1.0f};
constexpr glm::vec4 kLane{1.0f, 1.0f, 1.0f, 0.55f};
constexpr glm::vec4 kAmber{1.0f, 0.76f, 0.18f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kSoft{1.0f, 1.0f, 1.0f, 0.7f};

void BuildLoadingScreen(engine::Scene& scene) {
  engine::GameObject& canvasObject = scene.CreateObject("SplashCanvas");
  canvasObject.AddComponent<engine::Canvas>();
  // The controller sits on the canvas object and is given three pointers below: the logo, the
  // bar's fill and the percent label. All of them point into this same scene.
  SplashSceneController& controller = canvasObject.AddComponent<SplashSceneController>();

  Rect(AddImage(canvasObject, "Background", kNight)).Stretch();
  // A road crossing the screen under the logo, with its lane marks: the game in one picture.
  engine::Image& road = AddImage(canvasObject, "Road", kRoad);
  // Anchored across the full width at mid-height, the road runs from 190 to 60 units below the
  // centre, a band 130 units tall.
  Rect(road).Stretch({0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, -190.0f}, {0.0f, -60.0f});
  for (int i = 0; i < 6; ++i) {
    engine::Image& lane = AddImage(road.gameObject(), "Lane", kLane);
    // Marks are placed from the road's left edge at 20, 120, 220 and so on up to 520. Each is 54
    // long, which leaves 46 units free between two.
    Rect(lane).Place({0.0f, 0.5f}, {54.0f, 8.0f}, {20.0f + 100.0f * static_cast<float>(i), 0.0f});
  }

  // Shown a second after the scene starts.
  engine::GameObject& logo = canvasObject.AddChild("LogoArea");
  logo.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {460.0f, 420.0f}, {0.0f, 60.0f});
  // The logo area sits 60 above the centre, so the car at -170 ends up 110 below it, inside the
  // road's band.
  Rect(AddText(logo, "CarIcon", "\uf1b9", 120, kAmber, false, true)).Place({0.5f, 0.5f}, {200, 150}, {0, -170});
  Rect(AddText(logo, "Title", "Clearway", 76, kWhite, true)).Place({0.5f, 0.5f}, {460, 100}, {0, 90});
  Rect(AddText(logo, "Tagline", "Clear the road!", 28, kSoft)).Place({0.5f, 0.5f}, {460, 44}, {0, 30});
  controller.LogoArea = &logo;

  engine::GameObject& bar = canvasObject.AddChild("LoadingBar");
  bar.AddComponent<engine::RectTransform>().Place({0.5f, 0.0f}, {360.0f, 18.0f}, {0.0f, 150.0f});
  bar.AddComponent<engine::Image>().color = {1.0f, 1.0f, 1.0f, 0.15f};
  engine::Image& fill = AddImage(bar, "Fill", kAmber);
  Rect(fill).Stretch();
  // The image stays stretched over the whole bar and only the drawn share changes, so progress is
  // shown by fillAmount alone, without resizing the rectangle.
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  fill.fillAmount = 0.0f;
  controller.loadingFillerBar = &fill;
  engine::Text& percent = AddText(canvasObject, "LoadingText", "0%", 26, kSoft, true);
  Rect(percent).Place({0.5f, 0.0f}, {200.0f, 40.0f}, {0.0f, 100.0f});
  controller.loadingText = &percent;
}

}  // namespace

void BuildSplashScene(engine::Scene& scene) {
  // Progress is loaded as the scene wakes, before any level scene can open.
  scene.CreateObject("PlayerPrefsManager").AddComponent<PlayerPrefsManager>();
  RaceManager::AttachToRaceTick();
  // The two effects that outlive their screens (the result panel's coins, the fanfare).
  engine::GameObject& sounds = scene.CreateObject("SoundManager");
  SoundManager& soundManager = sounds.AddComponent<SoundManager>();
  // Each effect gets a child with its own source, so the two clips don't have to share one.
  soundManager.multipleCoinsSource = &sounds.AddChild("MultipleCoins").AddComponent<engine::AudioSource>();
  soundManager.multipleCoinsSource->clip = &engine::AudioClips::Get("CashScattering");
  soundManager.multipleCoinsSource->volume = 0.5f;
  soundManager.levelCompleteSource = &sounds.AddChild("LevelComplete").AddComponent<engine::AudioSource>();
  soundManager.levelCompleteSource->clip = &engine::AudioClips::Get("Trumpets 2");
  soundManager.levelCompleteSource->volume = 0.5f;
  // Ahead of the SDK's objects: it names the next scene as it wakes, and the SDK reads the name
  // when it starts.
  scene.CreateObject("SceneDecide").AddComponent<SceneDecide>();
  quillora::CreateSdkObjects(scene);
  BuildSdkDialogs(scene);  // the rating and no-internet dialogs, the review flow, the reminder
  AddInAppPurchaser(scene);
  AddRemoteValueComponents(scene);
  BuildLoadingScreen(scene);
}

void RegisterSplashScene(engine::World& world) { world.scenes().Register(kSplashSceneName, BuildSplashScene); }

}  // namespace game
