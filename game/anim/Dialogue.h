#pragma once
// The app's one message box: a short text shown for `turnOffTime` seconds. The first one made
// stays for the whole run (it survives scene loads); one that a later scene brings is destroyed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace game {

class Dialogue : public engine::Component {
 public:
  static inline Dialogue* Instance = nullptr;

  engine::GameObject* dialogueBox = nullptr;
  engine::Text* dialogueText = nullptr;
  float turnOffTime = 1.5f;  // seconds of game time the box stays; default 1.5

  // Shows `message` and hides the box `turnOffTime` later. A second message while one shows
  // replaces it and gets its own full time.
  void ShowDialogueBox(const std::string& message);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Tween hide_;
};

}  // namespace game
