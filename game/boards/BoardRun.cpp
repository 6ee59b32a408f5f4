/*
 * Drives a headless game one frame at a time and records what its vehicles report. The constructor
 * installs the hooks, Open starts a level and steps until the board is placed, and then the caller
 * alternates taps with Step or StepTo and reads the results. Vehicles, counters and outcome are
 * looked up in the live scene at each call, while events and the loaded and outcome frames are
 * kept here.
 */
#include "game/boards/BoardRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/VehicleRewind.h"
#include "game/gameplay/WalkingPeople.h"

namespace game {

namespace {
// A board is placed within a few frames of opening the scene; this is far beyond that.
constexpr int kLoadFrames = 200;
}  // namespace

// Events happen inside a frame: they carry the number that frame has once it has run.
BoardRun::BoardRun(const std::filesystem::path& contentDir, double dt)
    : game_(std::make_unique<HeadlessGame>(HeadlessGame::Options{contentDir, dt})) {
  // The hooks capture this object, which is why it cannot be copied and why the destructor has to
  // clear them.
  Vehicle::events.contact = [this](Vehicle& v, engine::GameObject& other) {
    events_.push_back({Event::Kind::Contact, Frame() + 1, v.gameObject().Name(), other.Name(), false});
  };
  Vehicle::events.pedestrianContact = [this](Vehicle& v, engine::GameObject& p, bool fatal) {
    events_.push_back({Event::Kind::PedestrianContact, Frame() + 1, v.gameObject().Name(), p.Name(), fatal});
  };
  Vehicle::events.left = [this](Vehicle& v) {
    events_.push_back({Event::Kind::Left, Frame() + 1, v.gameObject().Name(), "", false});
  };
}

BoardRun::~BoardRun() { Vehicle::events = {}; }

bool BoardRun::Open(const std::string& address, int levelNumber, const std::filesystem::path& file,
                    std::string* error) {
  if (!game_->Ready()) {
    if (error) *error = "the board catalogue could not be read";
    return false;
  }
  // A given file is registered under the address first, so both kinds of board open through the
  // same OpenLevel call below.
  if (!file.empty() && !game_->AddBoardFile(address, file, error)) return false;
  if (file.empty() && !game_->catalogue().Has(address)) {
    if (error) *error = "no board at address '" + address + "'";
    return false;
  }
  game_->OpenLevel(levelNumber, address);
  for (int i = 0; i < kLoadFrames; ++i) {
    Step();
    // The manager can exist before its vehicles are set, so both are checked; the frame that ends
    // this wait becomes the loaded frame.
    if (GamePlayManager::Instance && GamePlayManager::Instance->vehicles) {
      loadedFrame_ = Frame();
      return true;
    }
  }
  if (error) *error = "the board was not placed (see the log)";
  return false;
}

int BoardRun::Frame() const { return static_cast<int>(game_->loop().FramesRun()); }
double BoardRun::Time() const { return game_->world().clock().Time(); }

void BoardRun::Step() {
  game_->loop().StepFrame();
  // Only the first frame with a decided outcome is stored; the negative start value marks that
  // none has been seen yet.
  if (outcomeFrame_ < 0 && Outcome() != UIManager::LevelOutcome::Playing) outcomeFrame_ = Frame();
}

void BoardRun::StepTo(int frame) {
  while (Frame() < frame) Step();
}

Vehicle* BoardRun::FindVehicle(const std::string& name) const {
  const LevelController* lc = LevelController::Instance;
  if (!lc || !lc->currentLevel) return nullptr;
  // Looked up by path under the current level each time, because a vehicle may be destroyed
  // between frames. Callers should not keep the pointer across steps.
  engine::GameObject* o = lc->currentLevel->Find("Vehicles/" + name);
  return o && !o->IsDestroyed() ? o->GetComponent<Vehicle>() : nullptr;
}

WalkingPeople* BoardRun::FindPedestrian(const std::string& name) const {
  const LevelController* lc = LevelController::Instance;
  if (!lc || !lc->currentLevel) return nullptr;
  engine::GameObject* o = lc->currentLevel->Find("Pedestrians/" + name);
  return o && !o->IsDestroyed() ? o->GetComponent<WalkingPeople>() : nullptr;
}

Vehicle::TapResult BoardRun::Tap(const std::string& name, bool hollowCar) {
  Vehicle* v = FindVehicle(name);
  // Checked before arming, so a tap on a missing vehicle does not leave the Hollow Car armed for
  // the next one.
  if (!v) return {};
  if (hollowCar && PowerUps::instance) PowerUps::instance->hollowCarActivate = true;
  return v->OnTap();
}

int BoardRun::Moves() const { return GamePlayManager::Instance ? GamePlayManager::Instance->movesCount : 0; }
int BoardRun::VehiclesLeft() const { return GamePlayManager::Instance ? GamePlayManager::Instance->vehiclesCount : 0; }

UIManager::LevelOutcome BoardRun::Outcome() const {
  // Reads as Playing until the UI manager exists, so the frames spent opening the scene are not
  // taken for an outcome.
  return UIManager::Instance ? UIManager::Instance->outcome : UIManager::LevelOutcome::Playing;
}

bool BoardRun::Settled() const { return GamePlayManager::Settled(game_->world()); }

}  // namespace game
