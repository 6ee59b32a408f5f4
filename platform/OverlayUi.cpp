/*
 * Builds overlays as a root object with a Canvas, to which the Add functions attach children, and
 * takes them down again. The class keeps no state: the owner holds the root pointer together with
 * the `alive` token that Create fills in, and hands both back to Remove. The pointer alone cannot
 * show whether the world has already freed the object.
 */
#include "platform/OverlayUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

engine::GameObject& OverlayUi::Create(engine::World& world, const std::string& name, int sortingOrder,
                                      std::weak_ptr<const bool>& alive) {
  engine::GameObject& root = world.PersistentScene().CreateObject(name);
  root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  alive = root.Lifetime();
  return root;
}

void OverlayUi::Remove(engine::World& world, engine::GameObject*& root, const std::weak_ptr<const bool>& alive) {
  // The order matters: `alive` has to be checked before the root is touched, since an expired
  // token means the pointer dangles.
  if (root && !alive.expired() && !root->IsDestroyed()) {
    // Inactive at once: a second overlay of the same name is found instead of this one, and a
    // tap later in the frame cannot reach its buttons.
    root->SetActive(false);
    world.Destroy(*root);
  }
  // Cleared in every case, so a second Remove with the same pointer does nothing.
  root = nullptr;
}

engine::Image& OverlayUi::AddPanel(engine::GameObject& parent, const std::string& name, const glm::vec2& anchor,
                                   const glm::vec2& size, const glm::vec2& position, const glm::vec4& color) {
  engine::GameObject& o = parent.AddChild(name);
  o.AddComponent<engine::RectTransform>().Place(anchor, size, position);
  engine::Image& image = o.AddComponent<engine::Image>();
  image.color = color;
  return image;
}

// Stretched over the parent instead of placed, so it takes no anchor, size or position.
engine::Image& OverlayUi::AddBackdrop(engine::GameObject& parent, const std::string& name, const glm::vec4& color) {
  engine::GameObject& o = parent.AddChild(name);
  o.AddComponent<engine::RectTransform>().Stretch();
  engine::Image& image = o.AddComponent<engine::Image>();
  image.color = color;
  return image;
}

// Sets only the words and the font size; the caller changes colour or weight on the returned Text.
engine::Text& OverlayUi::AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                                 const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position,
                                 int fontSize) {
  engine::GameObject& o = parent.AddChild(name);
  o.AddComponent<engine::RectTransform>().Place(anchor, size, position);
  engine::Text& t = o.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  return t;
}

// The label shares the button's object and so its rectangle: `size` must leave room for bold text
// at size 30. The button comes back without a listener, and the caller adds one to `onClick`.
engine::Button& OverlayUi::AddButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                     const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position) {
  engine::GameObject& o = parent.AddChild(name);
  o.AddComponent<engine::RectTransform>().Place(anchor, size, position);
  o.AddComponent<engine::Image>().color = {0.16f, 0.47f, 0.95f, 1.0f};
  engine::Text& t = o.AddComponent<engine::Text>();
  t.text = label;
  t.fontSize = 30;
  t.bold = true;
  return o.AddComponent<engine::Button>();
}

}  // namespace platform
