// The first-use banners in the real level scene: how a banner comes in, and how its continue
// hands the board over to the intro, or to the offer pop-up when one waits for the banner.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/anim/CarAnimation.h"
#include "game/anim/FUTAnimations.h"
#include "game/anim/TweenManager.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/UserData.h"
#include "game/scenes/GameScene.h"
#include "tests/game/anim/AnimWorld.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const char* const kIntroDone = "All car animations complete. Perform additional task here.";

// Hard levels show their banner on every visit; level 37 is one without the offer pop-up, level 8
// one with it. Every level plays the same board of three cars.
constexpr int kHardLevel = 37;
constexpr int kOfferLevel = 8;
constexpr int kPlainLevel = 2;

class FUTBanner : public testing::AnimWorld {
 protected:
  FUTBanner() {
    dir = fs::temp_directory_path() / ("clearway-fut-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "boards");
    engine::Json doc = {{"format", 1}, {"vehicles", engine::Json::array()}};
    for (int i = 0; i < 3; ++i) {
      const float x = -6.0f + 4.0f * i;
      doc["vehicles"].push_back({{"name", "car_" + std::to_string(i + 1)}, {"position", {x, 0.6, 0}}, {"yaw", 0},
                                 {"size", "Normal"}, {"direction", "Forward"}, {"waypoints", {{x, 0.6, 40}}}});
    }
    std::ofstream(dir / "boards" / "b1.json") << doc.dump();
    engine::Json assets = engine::Json::array();
    for (int level : {kHardLevel, kOfferLevel, kPlainLevel}) {
      assets.push_back({{"address", LevelController::AddressFor(level)}, {"path", "boards/b1.json"}});
    }
    std::ofstream(dir / "boards" / "manifest.json") << engine::Json{{"format", 1}, {"assets", assets}}.dump();
    catalogue = std::make_unique<engine::AssetCatalogue>(dir, BuildBoard);
    EXPECT_TRUE(catalogue->LoadManifest(dir / "boards" / "manifest.json"));
    world.AddSystem(*catalogue);
    RegisterGameScene(world, *catalogue);
  }
  ~FUTBanner() override {
    // The level scene goes while its catalogue is still there (the world, the base's, outlives it).
    world.scenes().Register("Empty", [](engine::Scene&) {});
    world.scenes().LoadScene("Empty");
    loop.StepFrame();
    world.RemoveSystem(*catalogue);
    fs::remove_all(dir);
  }

  // Opens the level and runs until its board is placed; answers the time the scene opened.
  double Open(int level = kHardLevel) {
    UserData::currentLevelIndex = level - 1;
    world.scenes().LoadScene(kGameSceneName);
    loop.StepFrame();
    const double opened = Now();
    for (int i = 0; i < 20 && !(LevelController::Instance && LevelController::Instance->currentLevel); ++i) {
      loop.StepFrame();
    }
    EXPECT_TRUE(LevelController::Instance && LevelController::Instance->currentLevel);
    return opened;
  }
  UIManager& Screen() { return *UIManager::Instance; }
  engine::GameObject& Banner() { return *Screen().BossLevelFUT; }
  FUTAnimations& Fut() { return *Banner().GetComponent<FUTAnimations>(); }
  CarAnimation& Intro() { return *LevelController::Instance->currentLevel->GetComponent<LevelData>()->carAnimation; }
  float CarScale(int i) { return Intro().cars.at(static_cast<size_t>(i))->LocalScale().x; }
  engine::GameObject& ContinueButton() { return *Fut().continueButton; }

  fs::path dir;
  std::unique_ptr<engine::AssetCatalogue> catalogue;
};

TEST_F(FUTBanner, ItsPartsComeInOneAfterTheOtherAndTheButtonLast) {
  const double opened = Open();
  ASSERT_TRUE(Banner().ActiveSelf());
  ASSERT_NE(world.Find("Canvas/BossLevelFUT/Card/ContinueButton"), nullptr);
  FUTAnimations& fut = Fut();
  engine::Transform& card = fut.character->transform();
  engine::Transform& button = fut.continueButton->transform();
  TweenManager* breathe = fut.character->GetComponent<TweenManager>();
  ASSERT_NE(breathe, nullptr);

  // The whole 5.5 s of steps runs through the sequence's OutBack: it arrives early and
  // overshoots past its end, so every part rests by about 2 s.
  RunTo(opened + 0.1);
  EXPECT_LT(card.LocalPosition().y, -600.0f) << "the card is still below the screen";
  EXPECT_FLOAT_EQ(button.LocalScale().x, 0.0f);
  EXPECT_FALSE(breathe->Enabled());
  RunTo(opened + 1.2);
  EXPECT_NEAR(card.LocalPosition().y, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(button.LocalScale().x, 0.0f) << "the button comes last";
  RunTo(opened + 2.2);
  EXPECT_NEAR(fut.blackBG->Alpha(), 0.97f, 1e-4f);
  EXPECT_FLOAT_EQ(button.LocalScale().x, 1.0f);
  EXPECT_NEAR(fut.policemanLogo->transform().LocalPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(fut.avoidThePolicemenText->transform().LocalPosition().y, 0.0f, 1e-3f);
  EXPECT_TRUE(breathe->Enabled()) << "2 s after the banner showed";
  // Under the banner the board shows no cars and its intro waits.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(CarScale(i), 0.0f) << i;
  EXPECT_FALSE(Intro().gameObject().ActiveSelf());
}

TEST_F(FUTBanner, ContinueHandsTheBoardToItsIntroASecondLater) {
  const double opened = Open();
  RunTo(opened + 2.5);
  ASSERT_TRUE(GameConstant::FUTshowing);
  const double press = Now();
  Fut().Btn();
  EXPECT_EQ(log.Count("Timeeee:"), 1u);
  EXPECT_FALSE(ContinueButton().ActiveSelf()) << "hidden at once: no second press";
  EXPECT_FALSE(Fut().particleEffect->ActiveSelf());
  RunTo(press + 0.95);
  EXPECT_FALSE(Intro().gameObject().ActiveSelf());
  EXPECT_TRUE(Banner().ActiveSelf());
  RunTo(press + 1.02);
  EXPECT_TRUE(Intro().gameObject().ActiveSelf());
  EXPECT_FALSE(Banner().ActiveSelf());
  EXPECT_FALSE(GameConstant::FUTshowing);
  EXPECT_FALSE(GamePlayManager::Instance->isTouchActive) << "held while the cars grow in";
  RunTo(press + 1.9);
  EXPECT_EQ(log.Count(kIntroDone), 0u);
  RunTo(press + 2.1);
  EXPECT_TRUE(GamePlayManager::Instance->isTouchActive);
  EXPECT_EQ(log.Count(kIntroDone), 1u);
  RunTo(press + 4.0);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(CarScale(i), 1.0f) << i;
  EXPECT_EQ(engine::AudioLog::Count("Panel Pop"), 3u);
}

TEST_F(FUTBanner, AContinueWhileTheOfferWaitsLeavesTheIntroToTheOffersClosing) {
  const double opened = Open(kOfferLevel);
  ASSERT_TRUE(GameConstant::PopUpToShow) << "the offer of level 8 follows the banner";
  // A stand-in for the offer, which would freeze the game clock this test runs on.
  engine::GameObject& popUp = world.CreateObject("PopUp");
  popUp.SetActive(false);
  LevelController::Instance->popUpScript = &popUp;
  RunTo(opened + 2.5);
  const double press = Now();
  Screen().FUTContinueButton(Banner());
  RunTo(press + 1.02);
  EXPECT_TRUE(popUp.ActiveSelf());
  EXPECT_FALSE(Banner().ActiveSelf());
  EXPECT_TRUE(GameConstant::FUTshowing) << "the offer covers the board now";
  RunTo(press + 5.0);
  EXPECT_FALSE(Intro().gameObject().ActiveSelf()) << "the banner does not start the intro";
  EXPECT_FLOAT_EQ(CarScale(0), 0.0f);
  // What the offer does when it closes.
  ASSERT_TRUE(CarAnimation::ActivateBoardIntro());
  RunTo(press + 8.0);
  EXPECT_EQ(log.Count(kIntroDone), 1u);
  EXPECT_FLOAT_EQ(CarScale(2), 1.0f);
}

TEST_F(FUTBanner, WithoutABannerTheIntroPlaysAsTheBoardStarts) {
  Open(kPlainLevel);
  loop.StepFrame();
  const double placed = Now();
  EXPECT_FALSE(GameConstant::FUTshowing);
  EXPECT_TRUE(Intro().gameObject().ActiveSelf());
  EXPECT_FALSE(GamePlayManager::Instance->isTouchActive);
  RunTo(placed + 1.1);
  EXPECT_TRUE(GamePlayManager::Instance->isTouchActive);
  EXPECT_EQ(log.Count(kIntroDone), 1u);
}

}  // namespace
}  // namespace game
