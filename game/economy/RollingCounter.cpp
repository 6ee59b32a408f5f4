/*
 * Runs a number from one value to another over several frames and writes it to text labels. Run
 * records the target and starts the Count routine, which asks ValueAt for the figure of the frame
 * and hands it to the virtual ShowCounting, then ends with ShowFinal. Overlapping counts share
 * currentValue and endValue, but each has its own start time, range and length.
 */
#include "game/economy/RollingCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Clock.h"

namespace game {

namespace {

void Write(const std::vector<engine::ObjectRef<engine::Text>>& labels, int value) {
  const std::string text = std::to_string(value);
  for (const auto& label : labels) {
    if (engine::Text* t = label.Get()) t->SetText(text);
  }
}

void Remap(std::vector<engine::ObjectRef<engine::Text>>& labels, const engine::CloneMap& map) {
  for (auto& label : labels) label = engine::ObjectRef<engine::Text>(map.Map(label.Get()));
}

}  // namespace

void RollingCounter::SetLabel(engine::Text* label) {
  countingLabels = {engine::ObjectRef<engine::Text>(label)};
  endLabels = {engine::ObjectRef<engine::Text>(label)};
}

int RollingCounter::RoundHalfToEven(double value) {
  // Spelled out rather than left to the floating-point environment's rounding mode.
  const double below = std::floor(value);
  const double rest = value - below;
  double rounded = below;
  if (rest > 0.5) {
    rounded = below + 1.0;
  } else if (rest == 0.5) {
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3,
    // which is odd, so the result is -2.
    rounded = std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
  }
  return static_cast<int>(rounded);
}

int RollingCounter::ValueAt(int from, int to, double elapsed, double duration) {
  // With 100 to 200 over 0.75 s, 0.375 s gives t = 0.5 and a result of 150.
  const double t = duration > 0.0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 1.0;
  // `to` is widened before the subtraction, so a wide range cannot overflow int.
  return RoundHalfToEven(from + t * (static_cast<double>(to) - from));
}

void RollingCounter::Run(int from, int to) {
  currentValue = from;
  endValue = to;
  const engine::GameObject& o = gameObject();
  if (!o.IsLive() || !o.ActiveInHierarchy() || IsDestroyed()) {
    // Nothing would ever finish the count; the label must not be left on the old total.
    currentValue = endValue;
    ShowFinal(currentValue);
    return;
  }
  StartRoutine(Count(from, to));
}

bool RollingCounter::IsCounting() const {
  const engine::GameObject& o = gameObject();
  return o.IsLive() && o.GetWorld()->routines().CountFor(this) > 0;
}

engine::Routine RollingCounter::Count(int from, int to) {
  const engine::Clock& clock = world().clock();
  const double start = clock.Time();
  // Copied once, so changing `duration` later does not alter a count already under way.
  const double length = duration;
  while (clock.Time() <= start + length) {
    currentValue = ValueAt(from, to, clock.Time() - start, length);
    ShowCounting(currentValue);
    co_await engine::NextFrame();
  }
  // Takes endValue rather than its own `to`, so an older count that a newer Run has overtaken also
  // ends on the newer target.
  currentValue = endValue;
  ShowFinal(currentValue);
}

void RollingCounter::ShowCounting(int value) { Write(countingLabels, value); }

void RollingCounter::ShowFinal(int value) { Write(endLabels, value); }

void RollingCounter::OnCloned(const engine::CloneMap& map) {
  Remap(countingLabels, map);
  Remap(endLabels, map);
}

}  // namespace game
