#include "game/anim/Dialogue.h"

#include "engine/core/CloneMap.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace game {

void Dialogue::Awake() {
  if (Instance && Instance != this) {
    world().Destroy(gameObject());
    return;
  }
  Instance = this;
  // Only a root object can outlive its scene; a box placed under another object stays with it.
  if (!gameObject().Parent()) world().DontDestroyOnLoad(gameObject());
}

void Dialogue::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Dialogue::OnCloned(const engine::CloneMap& map) {
  map.Remap(dialogueBox);
  map.Remap(dialogueText);
}

void Dialogue::ShowDialogueBox(const std::string& message) {
  if (dialogueText) dialogueText->SetText(message);
  if (dialogueBox) dialogueBox->SetActive(true);
  // The earlier message's timer would cut this one short.
  hide_.Kill();
  engine::GameObject* box = dialogueBox;
  hide_ = world().tweens().DelayedCall(turnOffTime, [box] {
    if (box) box->SetActive(false);
  }, false);
  hide_.SetTarget(this);
}

}  // namespace game
