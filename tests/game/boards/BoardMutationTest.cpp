// A shipped board edited as a hostile level designer would: numbers swapped for extremes, lists
// multiplied, keys repeated. Every edit is either refused with one line or loads, and what loads
// is played through the real level scene, every vehicle tapped, without a crash. The edits come
// from a fixed seed, so a failure names an edit that can be replayed.

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/Vehicle.h"
#include "game/headless/HeadlessGame.h"

namespace game {
namespace {

using engine::Json;

// Level 7: the first board with pedestrians, given every tuning value so that they are edited too.
Json BaseBoard() {
  std::ifstream in(HeadlessGame::DefaultContentDir() / "boards" / "level_7.json");
  std::stringstream text;
  text << in.rdbuf();
  Json board = *engine::ParseJson(text.str());
  board["tuning"] = *engine::ParseJson(R"({
    "maxSpeed": 50, "rewindSpeed": 1, "rewindDuration": 2, "hitForceOnOtherVehicle": 100,
    "colliderCenter": [0, 0.5, 0],
    "colliderSizes": {"Smaller": [1, 1, 1.5], "Normal": [1, 1, 2], "Bigger": [1.2, 1.2, 3.5]}})");
  return board;
}

void NumberPlaces(const Json& j, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
  if (j.is_number()) out.push_back(at);
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) NumberPlaces(value, at / key, out);
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) NumberPlaces(j[i], at / i, out);
  }
}

// Numbers as written in the file: some no double holds, some no float, some just past a limit.
const std::vector<std::string>& Extremes() {
  static const std::vector<std::string> numbers = {
      "1e309",  "-1e309", "1" + std::string(400, '0'), "1e39", "-1e39", "3e38", "-3e38", "1e19", "-1e19",
      "1e-30",  "-1e-30", "0",  "-0",  "1001",  "-1001", "999.99", "0.04",  "0.05", "1e-9", "65536",
      "-1",     "360.5",  "600", "600.01", "10001", "4294967296", "2147483648"};
  return numbers;
}

struct Mutant {
  std::string what;  // for the failure message
  std::string text;
  bool mustRefuse = false;
};

class Mutator {
 public:
  explicit Mutator(Json base) : base_(std::move(base)) { NumberPlaces(base_, Json::json_pointer(), numbers_); }

  Mutant Next() {
    switch (Pick(4)) {
      case 0: return Numbers(1);
      case 1: return Numbers(3);
      case 2: return Multiplied();
      default: return RepeatedKey();
    }
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

  // Numbers at random places replaced by extremes, written into the text as they are.
  Mutant Numbers(int count) {
    Json doc = base_;
    Mutant m;
    std::vector<std::string> raw;
    for (int i = 0; i < count; ++i) {
      const Json::json_pointer& at = numbers_[Pick(numbers_.size())];
      raw.push_back(Extremes()[Pick(Extremes().size())]);
      doc[at] = "@" + std::to_string(i) + "@";
      m.what += at.to_string() + "=" + raw.back().substr(0, 12) + " ";
    }
    m.text = doc.dump();
    for (size_t i = 0; i < raw.size(); ++i) {
      const std::string marker = "\"@" + std::to_string(i) + "@\"";
      if (const size_t p = m.text.find(marker); p != std::string::npos) m.text.replace(p, marker.size(), raw[i]);
    }
    return m;
  }

  // A list repeated over and over, its names kept unique or not.
  Mutant Multiplied() {
    Json doc = base_;
    std::vector<Json::json_pointer> lists = {Json::json_pointer("/vehicles"), Json::json_pointer("/pedestrians"),
                                             Json::json_pointer("/roads")};
    for (size_t v = 0; v < doc["vehicles"].size(); ++v) lists.push_back(Json::json_pointer("/vehicles") / v / "waypoints");
    const Json::json_pointer at = lists[Pick(lists.size())];
    static const size_t kFactors[] = {2, 3, 12, 40, 70, 120};
    const size_t factor = kFactors[Pick(std::size(kFactors))];
    const bool renamed = Pick(2) == 0;
    const Json one = doc[at];
    Json many = Json::array();
    for (size_t k = 0; k < factor; ++k) {
      for (Json entry : one) {
        if (renamed && entry.is_object() && entry.contains("name")) entry["name"] = entry["name"].get<std::string>() + "_" + std::to_string(k);
        many.push_back(entry);
      }
    }
    doc[at] = many;
    return {at.to_string() + " x" + std::to_string(factor) + (renamed ? " renamed" : ""), doc.dump(), false};
  }

  // One object of the file gets its first key a second time.
  Mutant RepeatedKey() {
    const std::string text = base_.dump();
    std::vector<size_t> objects;
    for (size_t p = text.find("{\""); p != std::string::npos; p = text.find("{\"", p + 1)) objects.push_back(p);
    const size_t at = objects[Pick(objects.size())];
    const size_t keyEnd = text.find('"', at + 2);
    const std::string key = text.substr(at + 1, keyEnd - at);
    Mutant m;
    m.what = "repeated " + key + " at byte " + std::to_string(at);
    m.text = text.substr(0, at + 1) + key + ":0," + text.substr(at + 1);
    m.mustRefuse = true;
    return m;
  }

  Json base_;
  std::vector<Json::json_pointer> numbers_;
  std::mt19937 random_{20261226};
};

// Plays a board that loads: placed, every vehicle tapped, a few seconds on. Returns what went wrong.
std::string Play(const std::string& text) {
  HeadlessGame game({HeadlessGame::DefaultContentDir()});
  engine::LogCapture quiet;
  engine::TemplateResult built = BuildBoardText(text, "mutant.json");
  if (!built.Ok()) return "refused on the second read: " + built.error;
  game.catalogue().AddTemplate("test:mutant", std::move(built.object));
  game.OpenLevel(3, "test:mutant");
  if (!game.loop().RunUntil([] { return GamePlayManager::Instance && GamePlayManager::Instance->vehicles; }, 1.0)) {
    return "never placed";
  }
  game.loop().StepFrame();
  engine::GameObject& vehicles = GamePlayManager::Instance->vehicles->gameObject();
  for (size_t i = 0; i < vehicles.ChildCount(); ++i) {
    engine::GameObject& v = vehicles.Child(i);
    if (!v.IsDestroyed()) v.GetComponent<Vehicle>()->OnTap();
    game.loop().RunFor(0.1);
  }
  game.loop().RunFor(1.5);
  for (size_t i = 0; i < vehicles.ChildCount(); ++i) {
    const glm::vec3 p = vehicles.Child(i).transform().Position();
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return vehicles.Child(i).Name() + " left the real numbers";
  }
  return "";
}

TEST(BoardMutation, EveryEditOfAShippedBoardIsRefusedWithOneLineOrPlays) {
  Mutator mutator(BaseBoard());
  int refused = 0, played = 0;
  for (int i = 0; i < 300; ++i) {
    const Mutant m = mutator.Next();
    SCOPED_TRACE("edit " + std::to_string(i) + ": " + m.what);
    const BoardReadResult read = ReadBoardText(m.text, "mutant.json");
    if (!read.board) {
      ++refused;
      EXPECT_EQ(read.error.rfind("mutant.json: ", 0), 0u) << read.error;
      EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
      continue;
    }
    EXPECT_FALSE(m.mustRefuse) << "a repeated key was accepted";
    // Small boards are played; the largest the limits allow are played by their own tests.
    if (read.board->vehicles.size() + read.board->pedestrians.size() > 24) continue;
    ++played;
    EXPECT_EQ(Play(m.text), "");
  }
  // The edits reach both sides of the limits.
  EXPECT_GT(refused, 50);
  EXPECT_GT(played, 50);
}

}  // namespace
}  // namespace game
