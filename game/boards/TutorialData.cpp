#include "game/boards/TutorialData.h"

#include <algorithm>
#include <functional>
#include <set>

namespace game {
namespace {

using engine::Json;

// A strict reader in the manner of the board reader: one line per key, unknown keys refused, the
// first fault wins and names its place in the document.
class Reader {
 public:
  explicit Reader(std::string* fault) : fault_(fault) {}
  bool Failed() const { return !fault_->empty(); }
  bool Fail(const std::string& path, const std::string& what) {
    if (fault_->empty()) *fault_ = path + ": " + what;
    return false;
  }

  bool Object(const Json& j, const std::string& path, const std::vector<std::string>& keys,
              const std::vector<std::string>& required) {
    if (Failed()) return false;
    if (!j.is_object()) return Fail(path, std::string("expected an object, found ") + j.type_name());
    for (const auto& [key, value] : j.items()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        std::string expected;
        for (const std::string& k : keys) expected += (expected.empty() ? "" : ", ") + k;
        return Fail(path + "." + key, "unknown key (expected one of: " + expected + ")");
      }
    }
    for (const std::string& k : required) {
      if (!j.contains(k)) return Fail(path + "." + k, "required key is missing");
    }
    return true;
  }
  bool String(const Json& j, const std::string& path, std::string& out) {
    if (Failed()) return false;
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
      return Fail(path, std::string("expected a non-empty string, found ") + (j.is_string() ? "\"\"" : j.type_name()));
    }
    out = j.get<std::string>();
    return true;
  }
  bool Bool(const Json& j, const std::string& path, bool& out) {
    if (Failed()) return false;
    if (!j.is_boolean()) return Fail(path, std::string("expected true or false, found ") + j.type_name());
    out = j.get<bool>();
    return true;
  }
  bool Strings(const Json& j, const std::string& path, std::vector<std::string>& out) {
    if (Failed()) return false;
    if (!j.is_array()) return Fail(path, std::string("expected an array of names, found ") + j.type_name());
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
      std::string s;
      if (!String(j[i], path + "[" + std::to_string(i) + "]", s)) return false;
      out.push_back(s);
    }
    return true;
  }
  bool OneOf(const std::string& value, const std::string& path, const std::vector<std::string>& allowed) {
    if (Failed()) return false;
    if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return true;
    std::string list;
    for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
    return Fail(path, "unknown value \"" + value + "\" (expected " + list + ")");
  }

 private:
  std::string* fault_;
};

bool ReadTutorial(const Json& j, const std::string& path, TutorialDescription& t, Reader& r) {
  if (!r.Object(j, path, {"teaches", "powerUp", "hollowCar", "collidersOff", "hands", "steps", "powerUpStep"},
                {"teaches"})) {
    return false;
  }
  r.String(j["teaches"], path + ".teaches", t.teaches);
  r.OneOf(t.teaches, path + ".teaches", {"HollowCar", "DoubleRoad", "Pedestrians"});
  if (j.contains("powerUp")) {
    std::string p;
    r.String(j["powerUp"], path + ".powerUp", p);
    r.OneOf(p, path + ".powerUp", {"HollowCar", "PedestrianVanish"});
    t.powerUp = p;
  }
  if (j.contains("hollowCar")) {
    std::string v;
    r.String(j["hollowCar"], path + ".hollowCar", v);
    t.hollowCar = v;
  }
  if (j.contains("collidersOff")) r.Strings(j["collidersOff"], path + ".collidersOff", t.collidersOff);
  if (j.contains("hands")) {
    const Json& hands = j["hands"];
    if (!hands.is_array()) return r.Fail(path + ".hands", std::string("expected an array, found ") + hands.type_name());
    for (size_t i = 0; i < hands.size(); ++i) {
      const std::string p = path + ".hands[" + std::to_string(i) + "]";
      TutorialHand h;
      if (!r.Object(hands[i], p, {"name", "pointsAt", "active"}, {"name", "pointsAt"})) return false;
      r.String(hands[i]["name"], p + ".name", h.name);
      r.String(hands[i]["pointsAt"], p + ".pointsAt", h.pointsAt);
      if (hands[i].contains("active")) r.Bool(hands[i]["active"], p + ".active", h.active);
      t.hands.push_back(h);
    }
  }
  if (j.contains("steps")) {
    const Json& steps = j["steps"];
    if (!steps.is_array()) return r.Fail(path + ".steps", std::string("expected an array, found ") + steps.type_name());
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string p = path + ".steps[" + std::to_string(i) + "]";
      const Json& s = steps[i];
      TutorialStep step;
      if (!r.Object(s, p, {"vehicle", "turnOn", "turnOff", "collidersOn", "collidersOff"}, {"vehicle"})) return false;
      r.String(s["vehicle"], p + ".vehicle", step.vehicle);
      if (s.contains("turnOn")) r.Strings(s["turnOn"], p + ".turnOn", step.turnOn);
      if (s.contains("turnOff")) r.Strings(s["turnOff"], p + ".turnOff", step.turnOff);
      if (s.contains("collidersOn")) r.Strings(s["collidersOn"], p + ".collidersOn", step.collidersOn);
      if (s.contains("collidersOff")) r.Strings(s["collidersOff"], p + ".collidersOff", step.collidersOff);
      t.steps.push_back(step);
    }
  }
  if (j.contains("powerUpStep")) {
    const Json& e = j["powerUpStep"];
    const std::string p = path + ".powerUpStep";
    TutorialPowerUpStep step;
    if (!r.Object(e, p, {"stepObject", "colliderOn", "collidersOnWhenDone"}, {"stepObject"})) return false;
    r.String(e["stepObject"], p + ".stepObject", step.stepObject);
    if (e.contains("colliderOn")) {
      std::string v;
      r.String(e["colliderOn"], p + ".colliderOn", v);
      step.colliderOn = v;
    }
    if (e.contains("collidersOnWhenDone")) {
      r.Strings(e["collidersOnWhenDone"], p + ".collidersOnWhenDone", step.collidersOnWhenDone);
    }
    t.powerUpStep = step;
  }
  return !r.Failed();
}

}  // namespace

std::optional<std::vector<TutorialEntry>> TutorialData::Read(const Json& doc, const std::string& fileLabel,
                                                             std::string* error) {
  std::string fault;
  Reader r(&fault);
  std::vector<TutorialEntry> entries;
  if (r.Object(doc, "", {"format", "tutorials"}, {"format", "tutorials"})) {
    if (!doc["format"].is_number_integer() || doc["format"].get<long long>() != kFormat) {
      r.Fail("format", "unsupported format (the tools read format 1)");
    } else if (!doc["tutorials"].is_array()) {
      r.Fail("tutorials", std::string("expected an array, found ") + doc["tutorials"].type_name());
    } else {
      std::set<std::string> addresses;
      const Json& list = doc["tutorials"];
      for (size_t i = 0; i < list.size() && !r.Failed(); ++i) {
        const std::string p = "tutorials[" + std::to_string(i) + "]";
        TutorialEntry e;
        if (!r.Object(list[i], p, {"address", "tutorial"}, {"address", "tutorial"})) break;
        r.String(list[i]["address"], p + ".address", e.address);
        if (!r.Failed() && !addresses.insert(e.address).second) {
          r.Fail(p + ".address", "the address \"" + e.address + "\" is listed twice");
        }
        ReadTutorial(list[i]["tutorial"], p + ".tutorial", e.tutorial, r);
        entries.push_back(e);
      }
    }
  }
  // Paths start with a dot when they begin at the top: drop it.
  if (!fault.empty() && fault[0] == '.') fault.erase(0, 1);
  if (!fault.empty()) {
    if (error) *error = fileLabel + ": " + fault;
    return std::nullopt;
  }
  return entries;
}

std::string TutorialData::CheckAgainst(const TutorialDescription& t, const BoardDescription& board) {
  std::set<std::string> vehicles;
  for (const VehicleDescription& v : board.vehicles) vehicles.insert(v.name);
  std::set<std::string> hands;
  for (const TutorialHand& h : t.hands) {
    if (!hands.insert(h.name).second) return "hands: the name \"" + h.name + "\" is used twice";
    if (!vehicles.count(h.pointsAt))
      return "hands: " + h.name + " points at \"" + h.pointsAt + "\", no vehicle of the board";
  }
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
    if (t.powerUp != std::optional<std::string>("HollowCar")) return "powerUp: a HollowCar tutorial uses the HollowCar";
    if (!t.hollowCar) return "hollowCar: a HollowCar tutorial names the vehicle the Hollow Car sends";
    if (auto f = vehicle(*t.hollowCar, "hollowCar"); !f.empty()) return f;
  } else if (t.hollowCar) {
    return "hollowCar: only the HollowCar tutorial sends a vehicle with the Hollow Car";
  }
  if (t.teaches == "Pedestrians" && (!board.walkingPeople || board.pedestrians.empty())) {
    return "teaches: a Pedestrians tutorial needs a board whose pedestrians walk";
  }
  if (t.teaches == "Pedestrians" && t.powerUp && *t.powerUp != "PedestrianVanish") {
    return "powerUp: a Pedestrians tutorial uses PedestrianVanish";
  }
  if (t.teaches == "DoubleRoad" && !board.doubleRoad) return "teaches: a DoubleRoad tutorial needs a double-road board";
  if (t.teaches == "DoubleRoad" && t.powerUp) return "powerUp: the DoubleRoad tutorial has no power-up";
  return "";
}

TutorialWalkthrough TutorialData::Walk(const TutorialDescription& t, const BoardDescription& board) {
  TutorialWalkthrough w;
  std::set<std::string> off(t.collidersOff.begin(), t.collidersOff.end());
  std::set<std::string> shown, gone;
  for (const TutorialHand& h : t.hands) {
    if (h.active) shown.insert(h.name);
  }
  if (t.powerUp) {
    w.usesPowerUp = true;
    if (t.powerUpStep) {
      shown.insert(t.powerUpStep->stepObject);
      if (t.powerUpStep->colliderOn) off.erase(*t.powerUpStep->colliderOn);
    }
  }
  for (size_t guard = 0; guard <= board.vehicles.size(); ++guard) {
    // The first shown hand (in the tutorial's order) that points at a vehicle still there.
    const TutorialHand* next = nullptr;
    for (const TutorialHand& h : t.hands) {
      if (shown.count(h.name)) {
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
    for (const TutorialStep& s : t.steps) {
      if (s.vehicle != next->pointsAt) continue;
      for (const std::string& h : s.turnOn) shown.insert(h);
      for (const std::string& h : s.turnOff) shown.erase(h);
      for (const std::string& v : s.collidersOn) off.erase(v);
      for (const std::string& v : s.collidersOff) off.insert(v);
    }
  }
  for (const std::string& v : off) {
    if (!gone.count(v)) {
      w.fault = "the steps end with " + v + " still untappable";
      return w;
    }
  }
  if (!shown.empty() && w.fault.empty()) w.fault = "the steps never end: a hand is still shown";
  return w;
}

nlohmann::ordered_json TutorialData::ToJson(const TutorialDescription& t) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["teaches"] = t.teaches;
  if (t.powerUp) j["powerUp"] = *t.powerUp;
  if (t.hollowCar) j["hollowCar"] = *t.hollowCar;
  j["collidersOff"] = t.collidersOff;
  nlohmann::ordered_json hands = nlohmann::ordered_json::array();
  for (const TutorialHand& h : t.hands) {
    hands.push_back({{"name", h.name}, {"pointsAt", h.pointsAt}, {"active", h.active}});
  }
  j["hands"] = hands;
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const TutorialStep& s : t.steps) {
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
  return {{"format", kFormat}, {"tutorials", list}};
}

}  // namespace game
