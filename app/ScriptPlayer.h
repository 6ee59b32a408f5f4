#pragma once
// Plays a run script against the whole app: before each frame, every action that is due runs, in
// file order, as a person's input would (a click goes to the button's listeners exactly as a tap
// on it does; a tap to the vehicle's OnTap). Used by `clearway run` and `clearway screenshot
// --app`, so a picture shows exactly the moment a run reports.
//
// A click or a tap that finds nothing is not a fault of the script (the screen may simply not be
// there yet): it logs a warning, "run: click \"<path>\": nothing to click" or
// "run: tap \"<name>\": no such vehicle", and the run goes on. A type action that finds no field
// that reacts logs "run: type \"<path>\": nothing to type into".

#include <vector>

#include "app/RunScript.h"

namespace engine {
class Button;
class World;
}  // namespace engine
namespace platform {
class Platform;
}

namespace app {

class ScriptPlayer {
 public:
  ScriptPlayer(const RunScript& script, engine::World& world, platform::Platform& platform);

  // Runs the actions not yet run whose "at" is at most `now` (unscaled seconds), in file order.
  void RunDue(double now);
  // A quit action has run: the run ends after the next frame.
  bool QuitAsked() const { return quit_; }

  // The first active button (in scene order) that shows exactly `caption` on itself or on an
  // active object below it; null when none.
  static engine::Button* ButtonWithText(engine::World& world, const std::string& caption);

 private:
  void Run(const RunScript::Action& action);
  void Click(const RunScript::Action& action);
  void Tap(const RunScript::Action& action);
  void Type(const RunScript::Action& action);

  std::vector<RunScript::Action> actions_;
  std::vector<bool> done_;
  size_t left_;
  engine::World* world_;
  platform::Platform* platform_;
  bool quit_ = false;
};

}  // namespace app
