#pragma once
// The phone's services as local stand-ins, for one run of the app: reachability, the consent
// library, the analytics client, remote configuration, the two ad networks with their clients,
// the MAX banners, the ad viewer, toasts, the store (billing), focus and the wall clock. It is a frame system: at the
// start of every frame it moves its clock to the loop's unscaled time and runs the answers that
// are due, so latencies are measured in the loop's time and a headless run replays exactly.
//
// Platform time is the loop's unscaled time since the platform was made. The wall clock:
// simulated (the platform file's clock.start + platform time + the script's jumps) when
// `simulatedClock`, else the system's. engine::WallClock follows it while the
// platform lives. Platform::Current() is the one in use (null when none).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

#include "engine/core/FrameSystem.h"
#include "platform/AdNetwork.h"
#include "platform/AdViewer.h"
#include "platform/AdmobClient.h"
#include "platform/AnalyticsClient.h"
#include "platform/AppFocus.h"
#include "platform/AppUpdateService.h"
#include "platform/AttributionClient.h"
#include "platform/BillingService.h"
#include "platform/ByteBrewClient.h"
#include "platform/ConsentLibrary.h"
#include "platform/DeviceInfo.h"
#include "platform/MaxAdViews.h"
#include "platform/NotificationScheduler.h"
#include "platform/MaxClient.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformObserver.h"
#include "platform/Reachability.h"
#include "platform/RemoteConfigClient.h"
#include "platform/ReviewSheet.h"
#include "platform/Scheduler.h"
#include "platform/Toast.h"

namespace engine {
class World;
}

namespace platform {

class Platform : public engine::FrameSystem {
 public:
  struct Options {
    PlatformConfig config = DefaultPlatformConfig();
    std::optional<std::filesystem::path> dataDir;  // null: nothing is written to disk
    bool interactive = false;                       // a person answers dialogs and closes ads
    bool simulatedClock = true;
  };

  // Registers itself with the world as a frame system and becomes Current().
  Platform(engine::World& world, Options options);
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  static Platform* Current();

  engine::World& world() const { return *world_; }
  const PlatformConfig& Config() const { return options_.config; }
  bool Interactive() const { return options_.interactive; }
  const std::optional<std::filesystem::path>& DataDir() const { return options_.dataDir; }

  Scheduler& scheduler() { return scheduler_; }
  double Now() const { return scheduler_.Now(); }
  std::mt19937& random() { return random_; }

  Reachability& reachability() { return reachability_; }
  ConsentLibrary& consent() { return *consent_; }
  AnalyticsClient& analytics() { return *analytics_; }
  RemoteConfigClient& remoteConfig() { return *remoteConfig_; }
  AdNetwork& admobNetwork() { return *admobNetwork_; }
  AdNetwork& maxNetwork() { return *maxNetwork_; }
  AdmobClient& admob() { return *admob_; }
  MaxClient& max() { return *max_; }
  // The MAX banners and medium rectangles (AdMob banner views are made by the app: AdmobBannerView).
  MaxAdViews& maxAdViews() { return *maxAdViews_; }
  AdViewer& viewer() { return *viewer_; }
  Toast& toast() { return *toast_; }
  // The billing service; its ledger is "store-ledger.json" in the data folder.
  BillingService& store() { return *store_; }
  // The second analytics service (bytebrew.jsonl) and the attribution service (attribution.jsonl).
  ByteBrewClient& byteBrew() { return *byteBrew_; }
  AttributionClient& attribution() { return *attribution_; }
  // The device's memory, frame time, battery and low-memory warning (the machine's, or the file's).
  DeviceInfo& device() { return *device_; }
  // The in-app review sheet, the in-app update service and local notifications (notifications.json).
  ReviewSheet& review() { return *review_; }
  AppUpdateService& appUpdate() { return *appUpdate_; }
  NotificationScheduler& notifications() { return *notifications_; }
  AppFocus& focus() { return focus_; }

  // The watcher of ad actions, analytics events and toasts (never null: a silent one by default).
  void SetObserver(PlatformObserver* observer);
  PlatformObserver& observer() const { return *observer_; }

  // Seconds since 1970 on the wall clock, and a jump of it (the script's clock action).
  double WallSeconds() const;
  void AdvanceWallClock(double seconds);

  void BeforeUpdate(engine::World& world) override;

 private:
  engine::World* world_;
  Options options_;
  Scheduler scheduler_;
  std::mt19937 random_;
  // The world's real time when this platform started: platform time counts from there, so a
  // platform made in a running world (a relaunch in a test) starts its latencies and its wall
  // clock where the file says rather than partway through.
  double startRealTime_ = 0;
  double wallJump_ = 0;
  PlatformObserver silent_;
  PlatformObserver* observer_ = &silent_;
  Reachability reachability_;
  AppFocus focus_;
  std::unique_ptr<ConsentLibrary> consent_;
  std::unique_ptr<AnalyticsClient> analytics_;
  std::unique_ptr<RemoteConfigClient> remoteConfig_;
  std::unique_ptr<AdNetwork> admobNetwork_;
  std::unique_ptr<AdNetwork> maxNetwork_;
  std::unique_ptr<AdmobClient> admob_;
  std::unique_ptr<MaxClient> max_;
  std::unique_ptr<MaxAdViews> maxAdViews_;
  std::unique_ptr<AdViewer> viewer_;
  std::unique_ptr<Toast> toast_;
  std::unique_ptr<BillingService> store_;
  std::unique_ptr<ByteBrewClient> byteBrew_;
  std::unique_ptr<AttributionClient> attribution_;
  std::unique_ptr<DeviceInfo> device_;
  std::unique_ptr<ReviewSheet> review_;
  std::unique_ptr<AppUpdateService> appUpdate_;
  std::unique_ptr<NotificationScheduler> notifications_;
};

}  // namespace platform
