// The SDK's share of a frame: the whole app on a second launch, in the level with every ad format
// loaded (and the banner up, where the configuration serves one), stepped frame by frame. The
// benchmark runs the same frames twice, once with the SDK's components switched off, and reports
// the difference per frame as "sdk_us" (the SDK's per-frame work: its components' updates and
// what they drain from the networks' callbacks).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GameApp.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/scenes/GameScene.h"
#include "quillora/AdmobBanners.h"
#include "quillora/AdmobRVInter.h"
#include "quillora/InterestitialsManager.h"
#include "quillora/MaxBanners.h"
#include "quillora/OpenAdsManager.h"
#include "quillora/Quillora.h"
#include "quillora/RVManager.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

constexpr int kFrames = 2000;

std::vector<engine::Component*> SdkComponents(engine::World& world) {
  std::vector<engine::Component*> out;
  for (auto* c : world.FindObjectsOfType<quillora::Quillora>()) out.push_back(c);
  for (auto* c : world.FindObjectsOfType<quillora::OpenAdsManager>()) out.push_back(c);
  for (auto* c : world.FindObjectsOfType<quillora::InterestitialsManager>()) out.push_back(c);
  for (auto* c : world.FindObjectsOfType<quillora::RVManager>()) out.push_back(c);
  for (auto* c : world.FindObjectsOfType<quillora::AdmobRVInter>()) out.push_back(c);
  for (auto* c : world.FindObjectsOfType<quillora::AdmobBanners>()) out.push_back(c);
  for (auto* c : world.FindObjectsOfType<quillora::MaxBanners>()) out.push_back(c);
  return out;
}

double MicrosecondsPerFrame(game::GameApp& app) {
  const auto start = std::chrono::steady_clock::now();
  app.loop().RunFrames(kFrames);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void BM_SdkFrame(benchmark::State& state) {
  const engine::LogSink previous = engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  engine::test::TempDir data;
  {
    game::GameApp::Options first;
    first.dataDir = data.Path();
    first.seed = 1;
    game::GameApp launch(first);
    launch.Start();
    launch.loop().RunFrames(200 * 5);
  }
  game::GameApp::Options options;
  options.dataDir = data.Path();
  options.seed = 1;
  game::GameApp app(options);
  app.Start();
  app.loop().RunFrames(200 * 12);  // the launch ad, the menu, and every format's first load
  app.world().scenes().LoadScene(game::kGameSceneName);
  app.loop().RunFrames(200 * 3);
  if (!quillora::Quillora::Instance()->getbannerBeingShown()) state.SkipWithError("no banner on screen");
  double withSdk = 0, without = 0;
  for (auto _ : state) {
    withSdk = MicrosecondsPerFrame(app);
    state.PauseTiming();
    std::vector<engine::Component*> sdk = SdkComponents(app.world());
    for (engine::Component* c : sdk) c->SetEnabled(false);
    without = MicrosecondsPerFrame(app);
    for (engine::Component* c : sdk) c->SetEnabled(true);
    state.ResumeTiming();
  }
  state.counters["frame_us"] = withSdk;
  state.counters["frame_without_sdk_us"] = without;
  state.counters["sdk_us"] = withSdk - without;
  engine::SetLogSink(previous);
}
BENCHMARK(BM_SdkFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
