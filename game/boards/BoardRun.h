#pragma once
// One board played headless through the real level scene, frame by frame, with taps given to the
// vehicles as a player's picking gives them: what `clearway sim` does, as a library for the board
// tools. It keeps what the vehicles report (contacts, pedestrians touched, vehicles counted off)
// with the frame it happened in.
//
// The vehicles' event hooks are process-wide: one BoardRun at a time.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/UIManager.h"
#include "game/gameplay/Vehicle.h"
#include "game/headless/HeadlessGame.h"

namespace game {

class WalkingPeople;

class BoardRun {
 public:
  struct Event {
    enum class Kind { Contact, PedestrianContact, Left };
    Kind kind = Kind::Contact;
    int frame = 0;
    std::string vehicle;
    std::string other;   // the vehicle or pedestrian touched
    bool fatal = false;  // a pedestrian contact the look-ahead ray saw
  };

  BoardRun(const std::filesystem::path& contentDir, double dt);
  ~BoardRun();
  BoardRun(const BoardRun&) = delete;
  BoardRun& operator=(const BoardRun&) = delete;

  // Opens the level scene as level `levelNumber` on a catalogue address or, when `file` is given,
  // on that board file, and runs until the board is placed. False with `error` when it cannot.
  bool Open(const std::string& address, int levelNumber, const std::filesystem::path& file, std::string* error);

  void Step();
  void StepTo(int frame);
  int Frame() const;    // frames run so far
  double Time() const;  // game time
  int LoadedFrame() const { return loadedFrame_; }

  Vehicle* FindVehicle(const std::string& name) const;
  WalkingPeople* FindPedestrian(const std::string& name) const;
  // A player's tap; with `hollowCar` the Hollow Car is armed first. A vehicle that is gone gets a
  // refused tap.
  Vehicle::TapResult Tap(const std::string& name, bool hollowCar = false);

  const std::vector<Event>& Events() const { return events_; }
  int Moves() const;
  int VehiclesLeft() const;
  UIManager::LevelOutcome Outcome() const;
  int OutcomeFrame() const { return outcomeFrame_; }
  // No vehicle sent, no playback, the movement gate open.
  bool Settled() const;

  HeadlessGame& Game() { return *game_; }

 private:
  std::unique_ptr<HeadlessGame> game_;
  std::vector<Event> events_;
  int loadedFrame_ = -1;
  int outcomeFrame_ = -1;
};

}  // namespace game
