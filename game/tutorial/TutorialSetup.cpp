/*
 * Reads the tutorial description for a board's address from JSON and turns it into hands, vehicle
 * steps and a power-up listener on that board. AttachFor runs the whole path: Find loads the file,
 * FindInText picks the entry and Attach builds the objects. Names in the description are resolved
 * through BoardNames, which logs a warning for one it cannot find and lets the rest go on.
 */
#include "game/tutorial/TutorialSetup.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/ObjectRef.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/tutorial/BoardHand.h"
#include "game/tutorial/EventListener.h"
#include "game/tutorial/TutorialVehicle.h"

namespace game {

namespace fs = std::filesystem;

namespace {

const char* kFileLabel = "boards/tutorials.json";

// Resolves the tutorial's names on one board, logging each that is missing once per name.
class BoardNames {
 public:
  // Without a "Vehicles" child the pointer stays null, and each vehicle lookup then ends in a
  // warning and null.
  BoardNames(engine::GameObject& board, const std::string& label)
      : label_(label), vehicles_(board.FindChild("Vehicles")) {}

  engine::GameObject* Vehicle(const std::string& name) {
    engine::GameObject* v = vehicles_ ? vehicles_->FindChild(name) : nullptr;
    if (!v) Missing("vehicle", name);
    return v;
  }
  engine::ObjectRef<engine::BoxCollider> Collider(const std::string& name) {
    engine::GameObject* v = Vehicle(name);
    engine::BoxCollider* c = v ? v->GetComponent<engine::BoxCollider>() : nullptr;
    // Warns only if the vehicle exists, since Vehicle has already reported a missing one.
    if (v && !c) Missing("collider of vehicle", name);
    return engine::ObjectRef<engine::BoxCollider>(c);
  }
  // Knows only the hands given to AddHand, so they have to be built before a step asks for them.
  engine::ObjectRef<engine::GameObject> Hand(const std::string& name) {
    auto it = hands_.find(name);
    if (it == hands_.end()) {
      Missing("hand", name);
      return {};
    }
    return engine::ObjectRef<engine::GameObject>(it->second);
  }
  void AddHand(const std::string& name, engine::GameObject& hand) { hands_[name] = &hand; }

 private:
  void Missing(const char* what, const std::string& name) {
    engine::LogWarning(std::string(kFileLabel) + ": " + label_ + ": no " + what + " \"" + name +
                       "\" on the board; left out");
  }

  std::string label_;
  engine::GameObject* vehicles_ = nullptr;
  std::map<std::string, engine::GameObject*> hands_;
};

}  // namespace

std::optional<TutorialDescription> TutorialSetup::Find(const fs::path& contentDir, const std::string& address) {
  const fs::path file = contentDir / "boards" / "tutorials.json";
  std::error_code ec;
  // A missing file is a normal case and is not logged, unlike one that exists but cannot be
  // opened. The error code version of the call reports failure without throwing.
  if (!fs::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::LogError(std::string(kFileLabel) + ": cannot be read; the tutorial boards play without their steps");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return FindInText(text.str(), address);
}

// Takes the text itself, so it works without a file. Bad JSON and bad entries are logged; an
// address with no entry is not, as a board need not have a tutorial.
std::optional<TutorialDescription> TutorialSetup::FindInText(const std::string& text, const std::string& address) {
  std::string error;
  const std::optional<engine::Json> doc = engine::ParseJson(text, &error);
  if (!doc) {
    engine::LogError(std::string(kFileLabel) + ": not valid JSON: " + error +
                     "; the tutorial boards play without their steps");
    return std::nullopt;
  }
  const std::optional<std::vector<TutorialEntry>> entries = TutorialData::Read(*doc, kFileLabel, &error);
  if (!entries) {
    engine::LogError(error + "; the tutorial boards play without their steps");
    return std::nullopt;
  }
  for (const TutorialEntry& e : *entries) {
    // The first entry with the address wins; a later duplicate is ignored.
    if (e.address == address) return e.tutorial;
  }
  return std::nullopt;
}

// Runs in a fixed order: colliders off, then hands, then the steps and the listener that refer to
// those hands. Run it once per board, as a second call would add the hands again and append to the
// same step lists.
void TutorialSetup::Attach(engine::GameObject& board, const TutorialDescription& t) {
  BoardNames names(board, board.Name());
  for (const std::string& v : t.collidersOff) {
    if (auto c = names.Collider(v)) c->SetEnabled(false);
  }
  engine::GameObject& hands = board.AddChild(kHandsChild);
  for (const TutorialHand& h : t.hands) {
    engine::GameObject* vehicle = names.Vehicle(h.pointsAt);
    // A hand whose vehicle is missing is not built, so steps that name it get a warning and an
    // empty reference.
    if (!vehicle) continue;
    engine::GameObject& hand =
        BoardHand::Build(hands, h.name, h.pointsAt, vehicle->transform().Position()).gameObject();
    hand.SetActive(h.active);
    names.AddHand(h.name, hand);
  }
  for (const TutorialStep& s : t.steps) {
    engine::GameObject* vehicle = names.Vehicle(s.vehicle);
    if (!vehicle) continue;
    TutorialVehicle* step = vehicle->GetComponent<TutorialVehicle>();
    // Two steps may name the same vehicle; the second then adds to the first one's lists instead
    // of making another component.
    if (!step) step = &vehicle->AddComponent<TutorialVehicle>();
    for (const std::string& h : s.turnOn) step->turnOn.push_back(names.Hand(h));
    for (const std::string& h : s.turnOff) step->turnOff.push_back(names.Hand(h));
    for (const std::string& v : s.collidersOn) step->turnOnComponent.push_back(names.Collider(v));
    for (const std::string& v : s.collidersOff) step->turnOffComponent.push_back(names.Collider(v));
  }
  if (t.powerUpStep) {
    EventListener& listener = board.AddComponent<EventListener>();
    // With no power-up given the text is empty, which OpensFor takes as either one.
    listener.openedBy = t.powerUp.value_or("");
    listener.stepObject = names.Hand(t.powerUpStep->stepObject);
    // Optional: without it the reference stays empty and ActivateObjects only shows the step
    // object.
    if (t.powerUpStep->colliderOn) listener.ComponentToBeOn = names.Collider(*t.powerUpStep->colliderOn);
    for (const std::string& v : t.powerUpStep->collidersOnWhenDone) {
      listener.ComponentsToOnForAlreadyTutorialCompleted.push_back(names.Collider(v));
    }
  }
}

// Returns false when no description was found, whether the file is missing, is faulty or has no
// entry for the address; the board is then left untouched. True means Attach ran, even if some
// names were left out.
bool TutorialSetup::AttachFor(engine::GameObject& board, const std::string& address, const fs::path& contentDir) {
  const std::optional<TutorialDescription> tutorial = Find(contentDir, address);
  if (!tutorial) return false;
  Attach(board, *tutorial);
  return true;
}

}  // namespace game
