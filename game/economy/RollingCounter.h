#pragma once
// A coin label that counts up from the old total to the new one instead of jumping.
//
// Each Run is its own routine on the game clock (scaled time): while no more than `duration`
// seconds have passed it shows from + clamp01(elapsed / duration) * (to - from), rounded to the
// nearest integer with halves to even; on the first frame past the end it shows `endValue`.
// Two runs in quick succession both count; whichever finishes last leaves `endValue`, the latest
// target, on screen. The routines stop with the component's object (a deactivated or destroyed
// counter counts no more).
//
// The level screen holds one of these beside its coin bar; Currency and CurrencyManager are
// counters themselves and choose their own labels.

#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class RollingCounter : public engine::Component {
 public:
  static constexpr float kDuration = 0.75f;

  int currentValue = 0;  // the value on screen
  int endValue = 0;      // the value the counting ends on
  float duration = kDuration;  // seconds of game time; default 0.75
  // Written every frame while counting, and when a count ends. A label that is destroyed is
  // skipped (the counter may outlive the screen it wrote to).
  std::vector<engine::ObjectRef<engine::Text>> countingLabels;
  std::vector<engine::ObjectRef<engine::Text>> endLabels;

  // One label for both phases (the usual case).
  void SetLabel(engine::Text* label);

  // Counts from `from` to `to`: sets currentValue = from and endValue = to and starts a routine.
  // A counter whose object is not active in a live scene cannot run one; it shows `to` at once.
  void Run(int from, int to);
  // Some count is still running.
  bool IsCounting() const;

  // What the counter shows `elapsed` seconds into a count (duration <= 0: already at the end).
  static int ValueAt(int from, int to, double elapsed, double duration);
  static int RoundHalfToEven(double value);

 protected:
  virtual void ShowCounting(int value);
  virtual void ShowFinal(int value);
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Count(int from, int to);
};

}  // namespace game
