/*
 * Turns tutorial steps from JSON into structs and back, and judges whether they work on a given
 * board. Read only checks the shape of the document, fixed values and repeated addresses;
 * CheckAgainst then ties names to the board's vehicles and the tutorial's own hands. Walk
 * simulates the guided taps on sets of names and relies on names that resolve, so it belongs after
 * CheckAgainst. The three report trouble differently: Read through an empty optional and `error`,
 * CheckAgainst through its returned text, Walk through the `fault` of its result. ToJson writes
 * the keys that the readers accept.
 */
#include "game/boards/TutorialData.h"

#include <algorithm>
#include <set>

#include "game/gameplay/StrictJson.h"

namespace game {

// The tutorials file through the content files' strict reader (game/gameplay/StrictJson.h), in the
// manner of the board file: unknown keys refused, the first fault wins and names its place.
namespace strict_json {

bool Read(const Json& j, TutorialHand& out, const std::string& path, Context& ctx);
bool Read(const Json& j, TutorialStep& out, const std::string& path, Context& ctx);
bool Read(const Json& j, TutorialPowerUpStep& out, const std::string& path, Context& ctx);
bool Read(const Json& j, TutorialDescription& out, const std::string& path, Context& ctx);
bool Read(const Json& j, TutorialEntry& out, const std::string& path, Context& ctx);

namespace {

// The checks passed to the reader return null for a good value and otherwise the text of the
// fault.
const char* NotEmpty(const std::string& s) { return s.empty() ? "must not be empty" : nullptr; }
const char* FormatOne(const int& format) {
  return format == TutorialData::kFormat ? nullptr : "unsupported format (the tools read format 1)";
}

// Matches exactly, case included. The fault lists the choices in the order given, so a bad powerUp
// ends in "(expected HollowCar, PedestrianVanish)".
bool OneOf(const std::string& value, const std::string& path, const std::vector<std::string>& allowed, Context& ctx) {
  if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return true;
  std::string list;
  for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
  return ctx.Fail(path, "unknown value \"" + value + "\" (expected " + list + ")");
}

}  // namespace

bool Read(const Json& j, TutorialHand& out, const std::string& path, Context& ctx) {
  ObjectReader r(j, path, ctx);
  r.Required("name", out.name, NotEmpty);
  r.Required("pointsAt", out.pointsAt, NotEmpty);
  r.Optional("active", out.active);
  r.Finish();
  return !ctx.Failed();
}

bool Read(const Json& j, TutorialStep& out, const std::string& path, Context& ctx) {
  ObjectReader r(j, path, ctx);
  r.Required("vehicle", out.vehicle, NotEmpty);
  r.Optional("turnOn", out.turnOn);
  r.Optional("turnOff", out.turnOff);
  r.Optional("collidersOn", out.collidersOn);
  r.Optional("collidersOff", out.collidersOff);
  r.Finish();
  return !ctx.Failed();
}

bool Read(const Json& j, TutorialPowerUpStep& out, const std::string& path, Context& ctx) {
  ObjectReader r(j, path, ctx);
  r.Required("stepObject", out.stepObject, NotEmpty);
  r.Optional("colliderOn", out.colliderOn, NotEmpty);
  r.Optional("collidersOnWhenDone", out.collidersOnWhenDone);
  r.Finish();
  return !ctx.Failed();
}

bool Read(const Json& j, TutorialDescription& out, const std::string& path, Context& ctx) {
  ObjectReader r(j, path, ctx);
  r.Required("teaches", out.teaches, NotEmpty);
  r.Optional("powerUp", out.powerUp, NotEmpty);
  r.Optional("hollowCar", out.hollowCar, NotEmpty);
  r.Optional("collidersOff", out.collidersOff);
  r.Optional("hands", out.hands);
  r.Optional("steps", out.steps);
  r.Optional("powerUpStep", out.powerUpStep);
  r.Finish();
  // The values are compared only after a clean read: a missing "teaches" would otherwise also be
  // reported as an unknown value.
  if (ctx.Failed()) return false;
  if (!OneOf(out.teaches, Key(path, "teaches"), {"HollowCar", "DoubleRoad", "Pedestrians"}, ctx)) return false;
  // A tutorial without a power-up passes; only a name that is present has to be one of the two.
  return !out.powerUp || OneOf(*out.powerUp, Key(path, "powerUp"), {"HollowCar", "PedestrianVanish"}, ctx);
}

bool Read(const Json& j, TutorialEntry& out, const std::string& path, Context& ctx) {
  ObjectReader r(j, path, ctx);
  r.Required("address", out.address, NotEmpty);
  r.Required("tutorial", out.tutorial);
  r.Finish();
  return !ctx.Failed();
}

}  // namespace strict_json

std::optional<std::vector<TutorialEntry>> TutorialData::Read(const engine::Json& doc, const std::string& fileLabel,
                                                             std::string* error) {
  using namespace strict_json;
  Context ctx;
  std::vector<TutorialEntry> entries;
  int format = 0;
  ObjectReader r(doc, "", ctx);
  r.Required("format", format, FormatOne);
  r.Required("tutorials", entries);
  r.Finish();
  std::set<std::string> addresses;
  // Stops at the first fault, and does not start when reading has already failed. The later of two
  // equal addresses is blamed: entries 0 and 2 alike give tutorials[2].address.
  for (size_t i = 0; i < entries.size() && !ctx.Failed(); ++i) {
    if (!addresses.insert(entries[i].address).second) {
      ctx.Fail(Key(Index("tutorials", i), "address"), "the address \"" + entries[i].address + "\" is listed twice");
    }
  }
  if (ctx.Failed()) {
    // `error` may be null when the caller only needs to know whether the file was good.
    if (error) *error = ctx.Message(fileLabel);
    return std::nullopt;
  }
  return entries;
}

// Returns at the first problem found. The hands come first, because the later checks look names up
// in the set built from them.
std::string TutorialData::CheckAgainst(const TutorialDescription& t, const BoardDescription& board) {
  std::set<std::string> vehicles;
  for (const VehicleDescription& v : board.vehicles) vehicles.insert(v.name);
  std::set<std::string> hands;
  for (const TutorialHand& h : t.hands) {
    // Steps refer to hands by name alone, so a second hand of the same name could not be told from
    // the first.
    if (!hands.insert(h.name).second) return "hands: the name \"" + h.name + "\" is used twice";
    if (!vehicles.count(h.pointsAt))
      return "hands: " + h.name + " points at \"" + h.pointsAt + "\", no vehicle of the board";
  }
  // This lookup and the next return an empty text for a known name; `where` puts the place in
  // front of the fault, as in "steps.Car1.turnOn".
  auto vehicle = [&](const std::string& name, const std::string& where) -> std::string {
    return vehicles.count(name) ? "" : where + ": \"" + name + "\" is no vehicle of the board";
  };
  auto hand = [&](const std::string& name, const std::string& where) -> std::string {
    return hands.count(name) ? "" : where + ": \"" + name + "\" is no hand of the tutorial";
  };
  for (const std::string& v : t.collidersOff) {
    if (auto f = vehicle(v, "collidersOff"); !f.empty()) return f;
  }
  std::set<std::string> stepVehicles;
  for (const TutorialStep& s : t.steps) {
    if (auto f = vehicle(s.vehicle, "steps"); !f.empty()) return f;
    // One step per vehicle: Walk applies every step that matches a tapped vehicle, so two would
    // both take effect on one tap.
    if (!stepVehicles.insert(s.vehicle).second) return "steps: " + s.vehicle + " has two steps";
    for (const std::string& h : s.turnOn) {
      if (auto f = hand(h, "steps." + s.vehicle + ".turnOn"); !f.empty()) return f;
    }
    for (const std::string& h : s.turnOff) {
      if (auto f = hand(h, "steps." + s.vehicle + ".turnOff"); !f.empty()) return f;
    }
    for (const std::string& v : s.collidersOn) {
      if (auto f = vehicle(v, "steps." + s.vehicle + ".collidersOn"); !f.empty()) return f;
    }
    for (const std::string& v : s.collidersOff) {
      if (auto f = vehicle(v, "steps." + s.vehicle + ".collidersOff"); !f.empty()) return f;
    }
  }
  if (t.powerUpStep) {
    // Walk looks at powerUpStep only inside its powerUp branch, so a step without a power-up would
    // have no effect there.
    if (!t.powerUp) return "powerUpStep: the tutorial has no power-up";
    if (auto f = hand(t.powerUpStep->stepObject, "powerUpStep.stepObject"); !f.empty()) return f;
    if (t.powerUpStep->colliderOn) {
      if (auto f = vehicle(*t.powerUpStep->colliderOn, "powerUpStep.colliderOn"); !f.empty()) return f;
    }
    for (const std::string& v : t.powerUpStep->collidersOnWhenDone) {
      if (auto f = vehicle(v, "powerUpStep.collidersOnWhenDone"); !f.empty()) return f;
    }
  }
  if (t.teaches == "HollowCar") {
    // An absent optional compares unequal to a value, so this refuses both a missing power-up and
    // a different one.
    if (t.powerUp != std::optional<std::string>("HollowCar")) return "powerUp: a HollowCar tutorial uses the HollowCar";
    if (!t.hollowCar) return "hollowCar: a HollowCar tutorial names the vehicle the Hollow Car sends";
    if (auto f = vehicle(*t.hollowCar, "hollowCar"); !f.empty()) return f;
  } else if (t.hollowCar) {
    return "hollowCar: only the HollowCar tutorial sends a vehicle with the Hollow Car";
  }
  // Both are needed: the flag that people walk and at least one pedestrian on the board.
  if (t.teaches == "Pedestrians" && (!board.walkingPeople || board.pedestrians.empty())) {
    return "teaches: a Pedestrians tutorial needs a board whose pedestrians walk";
  }
  // The power-up is optional here; only one other than PedestrianVanish is refused.
  if (t.teaches == "Pedestrians" && t.powerUp && *t.powerUp != "PedestrianVanish") {
    return "powerUp: a Pedestrians tutorial uses PedestrianVanish";
  }
  if (t.teaches == "DoubleRoad" && !board.doubleRoad) return "teaches: a DoubleRoad tutorial needs a double-road board";
  if (t.teaches == "DoubleRoad" && t.powerUp) return "powerUp: the DoubleRoad tutorial has no power-up";
  return "";
}

// Works on three sets of names: `off` for vehicles that cannot be tapped, `shown` for visible
// hands and `gone` for vehicles already sent. For example, hand A points at Car1, whose step turns
// A off and B on, and B points at Car2, whose step turns B off: guidedTaps is then Car1, Car2. On
// a fault it keeps the taps made so far.
TutorialWalkthrough TutorialData::Walk(const TutorialDescription& t, const BoardDescription& board) {
  TutorialWalkthrough w;
  std::set<std::string> off(t.collidersOff.begin(), t.collidersOff.end());
  std::set<std::string> shown, gone;
  for (const TutorialHand& h : t.hands) {
    if (h.active) shown.insert(h.name);
  }
  // The power-up counts as used before the first tap, so its hand and its collider are already on
  // when the loop looks for a hand.
  if (t.powerUp) {
    w.usesPowerUp = true;
    if (t.powerUpStep) {
      shown.insert(t.powerUpStep->stepObject);
      if (t.powerUpStep->colliderOn) off.erase(*t.powerUpStep->colliderOn);
    }
  }
  // Every tap adds a new vehicle to `gone`, so a board of 3 vehicles allows 3 taps, and the fourth
  // pass finds no hand or a fault. The limit also ends the loop when hands point at names outside
  // the board.
  for (size_t guard = 0; guard <= board.vehicles.size(); ++guard) {
    // The first shown hand (in the tutorial's order) that points at a vehicle still there.
    const TutorialHand* next = nullptr;
    for (const TutorialHand& h : t.hands) {
      if (shown.count(h.name)) {
        // A vehicle's step has to hide the hand that pointed at it. Left shown and still first in
        // order, that hand is found again on the next pass and ends the walk here.
        if (gone.count(h.pointsAt)) {
          w.fault = "hand " + h.name + " still points at " + h.pointsAt + " after it has left";
          return w;
        }
        next = &h;
        break;
      }
    }
    if (!next) break;
    if (off.count(next->pointsAt)) {
      w.fault = "hand " + next->name + " points at " + next->pointsAt + ", which cannot be tapped yet";
      return w;
    }
    w.guidedTaps.push_back(next->pointsAt);
    gone.insert(next->pointsAt);
    // A vehicle without a step simply leaves. Within a step the off lists are applied last: a hand
    // in both turnOn and turnOff ends hidden, a vehicle in both collider lists ends untappable.
    for (const TutorialStep& s : t.steps) {
      if (s.vehicle != next->pointsAt) continue;
      for (const std::string& h : s.turnOn) shown.insert(h);
      for (const std::string& h : s.turnOff) shown.erase(h);
      for (const std::string& v : s.collidersOn) off.erase(v);
      for (const std::string& v : s.collidersOff) off.insert(v);
    }
  }
  // Vehicles that have left are excused, since their colliders no longer matter to free play. The
  // set is sorted, so the first name in that order is reported.
  for (const std::string& v : off) {
    if (!gone.count(v)) {
      w.fault = "the steps end with " + v + " still untappable";
      return w;
    }
  }
  // After the break no hand of the tutorial is shown, so a name left here is unknown to t.hands,
  // or the passes ran out.
  if (!shown.empty() && w.fault.empty()) w.fault = "the steps never end: a hand is still shown";
  return w;
}

// ordered_json keeps keys in the order they are inserted, so the order of these statements is the
// order in the file.
nlohmann::ordered_json TutorialData::ToJson(const TutorialDescription& t) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["teaches"] = t.teaches;
  if (t.powerUp) j["powerUp"] = *t.powerUp;
  if (t.hollowCar) j["hollowCar"] = *t.hollowCar;
  // Written even when empty, like "hands" and "steps", while the lists inside a step are left out
  // when empty.
  j["collidersOff"] = t.collidersOff;
  nlohmann::ordered_json hands = nlohmann::ordered_json::array();
  for (const TutorialHand& h : t.hands) {
    hands.push_back({{"name", h.name}, {"pointsAt", h.pointsAt}, {"active", h.active}});
  }
  j["hands"] = hands;
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const TutorialStep& s : t.steps) {
    // The double braces matter: a list of pairs that start with a string becomes an object, here
    // with the single key "vehicle".
    nlohmann::ordered_json step = {{"vehicle", s.vehicle}};
    if (!s.turnOn.empty()) step["turnOn"] = s.turnOn;
    if (!s.turnOff.empty()) step["turnOff"] = s.turnOff;
    if (!s.collidersOn.empty()) step["collidersOn"] = s.collidersOn;
    if (!s.collidersOff.empty()) step["collidersOff"] = s.collidersOff;
    steps.push_back(step);
  }
  j["steps"] = steps;
  if (t.powerUpStep) {
    nlohmann::ordered_json e = {{"stepObject", t.powerUpStep->stepObject}};
    if (t.powerUpStep->colliderOn) e["colliderOn"] = *t.powerUpStep->colliderOn;
    e["collidersOnWhenDone"] = t.powerUpStep->collidersOnWhenDone;
    j["powerUpStep"] = e;
  }
  return j;
}

nlohmann::ordered_json TutorialData::ToJson(const std::vector<TutorialEntry>& entries) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const TutorialEntry& e : entries) list.push_back({{"address", e.address}, {"tutorial", ToJson(e.tutorial)}});
  // Writes the same kFormat that FormatOne demands, so Read accepts the format number of this
  // output.
  return {{"format", kFormat}, {"tutorials", list}};
}

}  // namespace game
