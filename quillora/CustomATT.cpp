/*
 * Activates one of two layouts once, at start; later rotation changes nothing, and a null layout
 * is skipped.
 */
#include "quillora/CustomATT.h"

#include "engine/core/GameObject.h"
#include "platform/ScreenOrientation.h"

namespace quillora {

void CustomATT::Start() {
  const bool landscapeLeft = platform::CurrentOrientation() == platform::ScreenOrientation::LandscapeLeft;
  if (engine::GameObject* layout = landscapeLeft ? landscape : portait) layout->SetActive(true);
}

}  // namespace quillora
