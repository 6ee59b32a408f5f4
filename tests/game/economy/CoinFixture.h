#pragma once
// A fresh game with a world driven at the fixed step, a sound controller that outlives scene
// loads (so coin sounds can be heard), and the two screens the coin effects fly on, built as
// scenes: the level screen's coin corner and the main menu's.

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/effects/EffectsClock.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/economy/Currency.h"
#include "game/economy/MovingCash.h"
#include "game/economy/MovingCashDailyReward.h"
#include "game/flow/SoundController.h"
#include "game/menus/UI_MainMenu.h"
#include "game/ui/Widgets.h"
#include "quillora/Quillora.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game::testing {

// The level screen's coins: the reward panel the coins burst from, the coin bar they fly to.
struct LevelCoins {
  MovingCash* flyIn = nullptr;
  engine::GameObject* bar = nullptr;
  engine::GameObject* barIcon = nullptr;  // where the coins land
  engine::GameObject* panel = nullptr;    // where they burst out
  engine::GameObject* layer = nullptr;    // their parent
};

// The main menu's: the coin labels, the power-up counts, and where each reward lands.
struct MenuCoins {
  MovingCashDailyReward* flyIn = nullptr;
  UI_MainMenu* menu = nullptr;
  engine::GameObject* coinIcon = nullptr;
  engine::GameObject* pedestrianIcon = nullptr;
  engine::GameObject* hollowCarIcon = nullptr;
  engine::GameObject* layer = nullptr;
};

class CoinWorld : public FreshGame {
 protected:
  CoinWorld() {
    quillora::Quillora::ResetStatics();
    engine::AudioManager::SetPlaySound(true);
    engine::AudioLog::Clear();
    engine::EffectsClock::Use(&world.clock());
    SoundController::RegisterClips();
    engine::GameObject& sounds = world.CreateObject("Sounds");
    sounds.AddComponent<SoundController>();
    world.DontDestroyOnLoad(sounds);
    world.scenes().Register("Elsewhere", [](engine::Scene&) {});
  }
  ~CoinWorld() override { engine::EffectsClock::Use(nullptr); }

  // Registers a scene built by `build`, loads it and runs the frame that opens it.
  void Open(const std::string& name, std::function<void(engine::Scene&)> build) {
    world.scenes().Register(name, std::move(build));
    world.scenes().LoadScene(name);
    loop.StepFrame();
  }
  // Runs `seconds` of play, calling `each` after every frame.
  void Play(double seconds, const std::function<void()>& each = {}) {
    const long frames = static_cast<long>(seconds / loop.Step() + 0.5);
    for (long i = 0; i < frames; ++i) {
      loop.StepFrame();
      if (each) each();
    }
  }
  double Now() const { return world.clock().Time(); }

  // Where an object's pivot is on the screen the canvas is laid out for.
  static glm::vec2 OnScreen(const engine::GameObject& o) {
    const auto node = engine::UiLayout::Locate(o, 540, 960);
    EXPECT_TRUE(node.has_value()) << o.Name() << " is not under a canvas";
    if (!node) return glm::vec2(0.0f);
    const engine::RectTransform* rt = o.GetComponent<engine::RectTransform>();
    return node->ToScreen(node->local.min + node->local.Size() * (rt ? rt->pivot : glm::vec2(0.5f)));
  }

  static LevelCoins BuildLevelCoins(engine::Scene& scene) {
    using namespace game::ui;
    LevelCoins c;
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    engine::Canvas& overlay = canvas.AddComponent<engine::Canvas>();
    c.bar = &Shape(canvas, "CoinBar", kBar).gameObject();
    RectOf(*c.bar).Place({0.0f, 1.0f}, {180.0f, 56.0f}, {16.0f, -20.0f});
    c.barIcon = &Coin(*c.bar, "CoinIcon", 40.0f);
    RectOf(*c.barIcon).Place({0.0f, 0.5f}, {44.0f, 44.0f}, {8.0f, 0.0f});
    c.panel = &Shape(canvas, "RewardPanel", kNavy).gameObject();
    RectOf(*c.panel).Place({0.5f, 0.5f}, {300.0f, 200.0f}, {0.0f, -100.0f});
    // Off the canvas's origin, so a coin placed by its parent's coordinates would be off too.
    c.layer = &Node(canvas, "MovingCash");
    RectOf(*c.layer).Stretch({0.0f, 0.0f}, {1.0f, 1.0f}, {30.0f, -40.0f}, {30.0f, -40.0f});
    engine::GameObject& coin = Coin(canvas, "CoinTemplate", 40.0f);
    RectOf(coin).Place({0.5f, 0.5f}, {40.0f, 40.0f});
    coin.SetActive(false);

    MovingCash& m = Node(canvas, "CoinEffects").AddComponent<MovingCash>();
    m.Template = &coin;
    m.objectPosition = c.panel;
    m.destination = c.barIcon;
    m.overlayCanvas = &overlay;
    m.movingCashParent = c.layer;
    m.cashBar = c.bar;
    m.moveSpeed = MovingCash::kLevelScreenMoveSpeed;
    m.spacing = 40.0f;
    c.flyIn = &m;
    return c;
  }

  static MenuCoins BuildMenuCoins(engine::Scene& scene) {
    using namespace game::ui;
    MenuCoins c;
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    engine::Canvas& overlay = canvas.AddComponent<engine::Canvas>();
    UI_MainMenu& menu = canvas.AddComponent<UI_MainMenu>();
    engine::GameObject& top = Shape(canvas, "TopBar", kBar).gameObject();
    RectOf(top).Stretch({0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -96.0f}, {0.0f, 0.0f});
    c.coinIcon = &Coin(top, "CoinIcon", 40.0f);
    RectOf(*c.coinIcon).Place({0.0f, 0.5f}, {44.0f, 44.0f}, {8.0f, 0.0f});
    menu.cashText[0] = &Label(top, "CashText", "", 30);
    menu.cashText[1] = &Label(canvas, "WalletText", "", 36);
    c.pedestrianIcon = &Node(canvas, "PedestrianPower");
    RectOf(*c.pedestrianIcon).Place({0.25f, 0.0f}, {80.0f, 80.0f}, {0.0f, 120.0f});
    menu.pedestrianPowerCountText = &Label(*c.pedestrianIcon, "Count", "", 24);
    c.hollowCarIcon = &Node(canvas, "HollowCarPower");
    RectOf(*c.hollowCarIcon).Place({0.75f, 0.0f}, {80.0f, 80.0f}, {0.0f, 120.0f});
    menu.hollowCarCountText = &Label(*c.hollowCarIcon, "Count", "", 24);
    engine::GameObject& claim = Node(canvas, "ClaimButton");
    RectOf(claim).Place({0.5f, 0.5f}, {200.0f, 80.0f});
    c.layer = &Node(canvas, "MovingCash");
    RectOf(*c.layer).Stretch();

    MovingCashDailyReward& m = Node(canvas, "RewardEffects").AddComponent<MovingCashDailyReward>();
    m.coinIcon = &Coin(canvas, "CoinTemplate", 40.0f);
    m.coinIcon->SetActive(false);
    m.objectPosition = &claim;
    m.overlayCanvas = &overlay;
    m.movingCashParent = c.layer;
    m.cashBar = &top;
    m.spacing = 40.0f;
    scene.CreateObject("Currency").AddComponent<Currency>();
    c.flyIn = &m;
    c.menu = &menu;
    return c;
  }

  engine::LogCapture log;
  engine::World world;
  engine::FrameLoop loop{world};
};

}  // namespace game::testing
