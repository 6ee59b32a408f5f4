/*
 * Switches two sets of faces so that one shows while the other hides, skipping null entries, and
 * remaps both sets when the component is cloned.
 */
#include "game/flow/EmojiManager.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"

namespace game {

void EmojiManager::ShowFor(bool won) {
  for (engine::GameObject* o : FunnyEmoji) {
    if (o) o->SetActive(won);
  }
  for (engine::GameObject* o : SadEmoji) {
    if (o) o->SetActive(!won);
  }
}

void EmojiManager::OnCloned(const engine::CloneMap& map) {
  for (engine::GameObject*& o : FunnyEmoji) map.Remap(o);
  for (engine::GameObject*& o : SadEmoji) map.Remap(o);
}

}  // namespace game
