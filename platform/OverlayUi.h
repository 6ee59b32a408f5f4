#pragma once
// Building blocks of the stand-ins' own screens (the test ad, the toast, the consent dialog): UI
// canvases in the scene that survives loads, so a scene change under an open ad keeps it up.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class World;
}  // namespace engine

namespace platform {

class OverlayUi {
 public:
  // A root object with a Canvas at `sortingOrder`, in the world's persistent scene. `alive`
  // expires when the world frees it (a test or a scene tear-down may do so before its owner).
  static engine::GameObject& Create(engine::World& world, const std::string& name, int sortingOrder,
                                    std::weak_ptr<const bool>& alive);
  // Hides the overlay at once (it takes no more taps) and destroys it at the end of the frame;
  // nothing when it is already gone. Clears `root`.
  static void Remove(engine::World& world, engine::GameObject*& root, const std::weak_ptr<const bool>& alive);

  // Children laid out with RectTransform::Place (anchor and pivot at `anchor`).
  static engine::Image& AddPanel(engine::GameObject& parent, const std::string& name, const glm::vec2& anchor,
                                 const glm::vec2& size, const glm::vec2& position, const glm::vec4& color);
  // A panel covering the whole parent.
  static engine::Image& AddBackdrop(engine::GameObject& parent, const std::string& name, const glm::vec4& color);
  static engine::Text& AddText(engine::GameObject& parent, const std::string& name, const std::string& text,
                               const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position, int fontSize);
  // A button with its Image and its label Text on the same object.
  static engine::Button& AddButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                                   const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position);
};

}  // namespace platform
