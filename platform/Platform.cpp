/*
 * Builds every service from one set of options, owns them, and joins the world as a system so that
 * each frame drives the scheduler. The newest platform is also the one Current() returns. With a
 * simulated clock, wall time is worked out from the scheduler's time, so it moves on only as
 * frames are pumped or a jump is added.
 */
#include "platform/Platform.h"

#include <chrono>
#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/WallClock.h"

namespace platform {
namespace {

Platform* current = nullptr;

// Without a data folder the services get no path; the notification scheduler, for one, then keeps
// its lists in memory only.
std::optional<std::filesystem::path> InDataDir(const std::optional<std::filesystem::path>& dir, const char* file) {
  if (!dir) return std::nullopt;
  return *dir / file;
}

}  // namespace

Platform::Platform(engine::World& world, Options options)
    : world_(&world),
      options_(std::move(options)),
      random_(options_.config.seed),
      startRealTime_(world.clock().RealTime()) {
  // Refers to the stored options, because the `options` parameter has been moved from.
  const PlatformConfig& c = options_.config;
  reachability_.SetOnline(c.online);
  consent_ = std::make_unique<ConsentLibrary>(*this, c.consent);
  analytics_ = std::make_unique<AnalyticsClient>(*this, "firebase", c.analytics, InDataDir(options_.dataDir, "analytics.jsonl"));
  byteBrew_ = std::make_unique<ByteBrewClient>(*this, c.bridges.byteBrew, InDataDir(options_.dataDir, "bytebrew.jsonl"));
  attribution_ =
      std::make_unique<AttributionClient>(*this, c.bridges.attribution, InDataDir(options_.dataDir, "attribution.jsonl"));
  remoteConfig_ =
      std::make_unique<RemoteConfigClient>(*this, c.remoteConfig, InDataDir(options_.dataDir, "remote-config.json"));
  // The order counts from here: each client is given its network, and the MAX views are given the
  // MAX client.
  admobNetwork_ = std::make_unique<AdNetwork>(*this, "AdMob", c.admob);
  maxNetwork_ = std::make_unique<AdNetwork>(*this, "MAX", c.max);
  admob_ = std::make_unique<AdmobClient>(*admobNetwork_);
  max_ = std::make_unique<MaxClient>(*maxNetwork_);
  maxAdViews_ = std::make_unique<MaxAdViews>(*this, *max_);
  viewer_ = std::make_unique<AdViewer>(*this, c.viewer);
  toast_ = std::make_unique<Toast>(*this);
  store_ = std::make_unique<BillingService>(*this, c.store, InDataDir(options_.dataDir, "store-ledger.json"));
  device_ = std::make_unique<DeviceInfo>(world, c.device, [this] { return Now(); });
  review_ = std::make_unique<ReviewSheet>(*this, c.appServices.review);
  appUpdate_ = std::make_unique<AppUpdateService>(*this, c.appServices.appUpdate);
  notifications_ = std::make_unique<NotificationScheduler>(*this, c.appServices.notifications,
                                                           InDataDir(options_.dataDir, "notifications.json"));

  world_->AddSystem(*this);
  // Set after the services are built, so a constructor that asks Current() does not get this
  // half-built platform.
  current = this;
  if (options_.simulatedClock) {
    // The source captures this platform, so the destructor has to take it out again.
    engine::WallClock::SetSource([this] {
      const std::chrono::duration<double> since(WallSeconds());
      return engine::WallClock::TimePoint(std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(since));
    });
  }
}

Platform::~Platform() {
  world_->RemoveSystem(*this);
  if (current == this) {
    current = nullptr;
    // A later platform that replaced this one keeps its own clock.
    if (options_.simulatedClock) engine::WallClock::SetSource(nullptr);
  }
  // The services go before the scheduler (declared earlier), so none runs with it gone.
  store_.reset();
  toast_.reset();
  viewer_.reset();
  // `max_`, which the views point to, still exists here: members not reset in this body are
  // destroyed after it ends.
  maxAdViews_.reset();
}

Platform* Platform::Current() { return current; }

// Null selects the silent observer, so callers can use the observer without a check. The one
// passed in is not owned and must stay valid until it is replaced.
void Platform::SetObserver(PlatformObserver* observer) { observer_ = observer ? observer : &silent_; }

double Platform::WallSeconds() const {
  if (!options_.simulatedClock) {
    const std::chrono::duration<double> now = std::chrono::system_clock::now().time_since_epoch();
    return now.count();
  }
  // A start of 1000, 5 s on the scheduler and a jump of 3600 give 4605.
  return static_cast<double>(options_.config.clockStartEpoch) + scheduler_.Now() + wallJump_;
}

void Platform::AdvanceWallClock(double seconds) {
  // A NaN or infinity added to `wallJump_` would spoil every later reading.
  if (!std::isfinite(seconds)) {
    engine::LogWarning("platform: a wall clock jump must be a finite number of seconds");
    return;
  }
  if (!options_.simulatedClock) {
    // The system's clock cannot be moved from here; saying so beats a jump that silently fails.
    engine::LogWarning("platform: the wall clock is the system's; the jump is ignored");
    return;
  }
  // Jumps add up, and a negative one moves the clock back. The scheduler's own time does not
  // change, so its delays are not shortened.
  wallJump_ += seconds;
}

// The scheduler counts from this platform's creation: made at world time 12.5, it is pumped with
// 1.5 at 14.
void Platform::BeforeUpdate(engine::World& world) { scheduler_.Pump(world.clock().RealTime() - startRealTime_); }

}  // namespace platform
