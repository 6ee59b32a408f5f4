#pragma once
// The result panel's two sets of faces: the happy ones beside the title after a won level, the
// sad ones after a lost one. One per level scene, reached through `instance`.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class EmojiManager : public engine::Component {
 public:
  static inline EmojiManager* instance = nullptr;

  std::vector<engine::GameObject*> FunnyEmoji;
  std::vector<engine::GameObject*> SadEmoji;

  // Shows the happy set and hides the sad one when `won`, the other way round otherwise.
  void ShowFor(bool won);

  ~EmojiManager() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  void Awake() override {
    if (!instance) instance = this;
  }
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
