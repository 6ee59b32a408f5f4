#pragma once
// Makes boards: a grid of roads (single roads with one lane, or double roads with a lane each way),
// pedestrian crossings, and a jam of vehicles parked on the lanes, each with a route that leaves
// the screen. The same parameters and seed always give the same board.
//
// Vehicles are placed one by one in the reverse of an order that clears the board: each new
// vehicle must find its own route clear of every vehicle already placed (those leave after it),
// while it may stand on their routes (then they wait for it). So every board made this way can be
// cleared, and the waiting chains grow as vehicles are placed on the routes of the last free
// vehicle of the longest chain. A placement is only kept when the move prediction tells the same
// story as the motion for every pair (BlockingRelation finds no fault) and no pedestrian can hide
// a blocker from a prediction ray.

#include <cstdint>
#include <optional>
#include <string>

#include "game/boards/TutorialData.h"
#include "game/gameplay/BoardBuilder.h"

namespace game {

struct GeneratorParams {
  enum class Tutorial { None, HollowCar, DoubleRoad, Pedestrians };

  uint64_t seed = 1;
  int vehicles = 10;
  // Weights of the size classes.
  float smaller = 1.0f;
  float normal = 2.0f;
  float bigger = 1.0f;
  int pedestrians = 0;      // crossings; the board's pedestrians walk when there are any
  bool doubleRoad = false;  // double roads (a lane each way) besides single ones
  int chain = 3;            // the longest waiting chain to aim for
  float freeShare = 0.4f;   // the share of vehicles free at the start to aim for
  float turns = 0.3f;       // share of routes that turn once (Right, Left)
  float uTurns = 0.1f;      // share of routes that turn back (ReverseRight, ReverseLeft)
  float framing = 0.0f;     // orthographic size; 0: from the vehicle count
  int level = 3;            // the level the board is made for (levels 1 and 2 are framed at 16)
  Tutorial tutorial = Tutorial::None;
  int attempts = 60;  // layouts tried (each from a seed drawn from `seed`) before giving up
  int shortlist = 6;  // layouts that work compared for the chain when the first falls short
};

struct GeneratedBoard {
  BoardDescription board;
  std::optional<TutorialDescription> tutorial;
  int attempt = 0;  // which layout of the seed it is
  int chain = 0;    // its longest waiting chain
};

class BoardGenerator {
 public:
  explicit BoardGenerator(const GeneratorParams& params) : params_(params) {}

  // The board, or none with `error` saying what could not be met.
  std::optional<GeneratedBoard> Generate(std::string* error) const;

  // The framing the generator picks for a board when none is asked for.
  static float AutoFraming(int vehicles, bool doubleRoad, int pedestrians);

 private:
  static constexpr float kMaxFraming = 24.0f;
  static constexpr int kMaxWidening = 2;  // framing steps added when the vehicles do not fit
  std::optional<GeneratedBoard> Attempt(uint64_t seed, float fileSize, std::string* why) const;

  GeneratorParams params_;
};

}  // namespace game
