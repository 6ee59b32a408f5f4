#pragma once
// Turns a placed tutorial board into its lesson: the steps of content/boards/tutorials.json for
// the board's catalogue address become the board's tutorial components. Vehicles the tutorial
// starts untappable lose their colliders, each hand becomes a marker over its vehicle (BoardHand),
// each step a TutorialVehicle on the vehicle whose tap makes it, and the power-up step the
// board's EventListener. A board with no entry is left as it is.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "game/boards/TutorialData.h"

namespace game {

class TutorialSetup {
 public:
  // Where the hands live on the board.
  static inline const std::string kHandsChild = "TutorialHands";

  // The tutorial of `address` in `contentDir`/boards/tutorials.json; none when the file or the
  // entry is absent, or when the file is refused (that is logged as an error).
  static std::optional<TutorialDescription> Find(const std::filesystem::path& contentDir, const std::string& address);
  // The same from the file's text, which Find reads and passes here.
  static std::optional<TutorialDescription> FindInText(const std::string& text, const std::string& address);

  // Gives a placed board (the instance, with its "Vehicles" child) its tutorial's components. A
  // name that is no vehicle or hand of the board is logged and left out.
  static void Attach(engine::GameObject& board, const TutorialDescription& tutorial);

  // Find, then Attach; false when the board has no tutorial.
  static bool AttachFor(engine::GameObject& board, const std::string& address, const std::filesystem::path& contentDir);
};

}  // namespace game
