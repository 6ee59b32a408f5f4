#pragma once
// Draws the UI over whatever is on the framebuffer: every active canvas of a world, laid out for
// the screen (engine/ui/UiLayout), images as flat quads of their colour (fill, alpha, canvas
// groups and the greyed look of locked controls included), texts with SDL2_ttf from a texture
// cache, each aligned in its rect. One vertex buffer per frame, one draw call per run of objects
// that share a texture and a clip rect.
//
// Usage, with the GL 3.3 core context current:
//   UiRenderer ui;  ui.Init();                 // once
//   ui.Draw(world, drawableW, drawableH);      // every frame, after the 3D view
//   ui.Shutdown();                             // before the context goes
// Draw leaves blending on and depth testing and culling as it found them; it sets the viewport
// to the whole drawable.

#include <cstdint>
#include <vector>

#include "engine/frontend/ui/TextTextures.h"
#include "engine/frontend/ui/UiMesh.h"
#include "engine/ui/UiNode.h"

namespace engine {
class World;
}

namespace engine::frontend {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Needs a current GL context. False (logged) when the shaders cannot be built; a missing font
  // only leaves texts out.
  bool Init();
  void Shutdown();
  void Draw(const World& world, int screenWidth, int screenHeight);

  // What the last Draw did, for tests and the frame statistics.
  size_t DrawCalls() const { return drawCalls_; }
  size_t CachedTexts() const { return texts_.Size(); }

 private:
  void AddNode(const UiNode& node);

  TextTextures texts_;
  UiMesh mesh_;
  std::vector<UiNode> nodes_;
  uint32_t program_ = 0;
  uint32_t vao_ = 0;
  uint32_t vbo_ = 0;
  uint32_t white_ = 0;
  int uScreen_ = -1;
  int uTexture_ = -1;
  size_t drawCalls_ = 0;
  bool ready_ = false;
};

}  // namespace engine::frontend
