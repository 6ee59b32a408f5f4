#pragma once
// Draws the UI over whatever is on the framebuffer: every active canvas of a world, laid out for
// the screen (engine/ui/UiLayout), images as flat quads of their colour (fill, alpha, canvas
// groups and the greyed look of locked controls included), texts with SDL2_ttf from a texture
// cache, each aligned in its rect. One vertex buffer per frame, one draw call per run of objects
// that share a texture and a clip rect; a run joins an earlier one of its texture and clip when
// nothing drawn between them overlaps it (so the flat quads of buttons side by side, split by
// their labels, are one draw call).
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
#include "engine/ui/Rect.h"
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
  // What the frame draws, in the order of its draw calls.
  struct Run {
    uint32_t texture = 0;
    Rect clip;
    Rect bounds;  // of its quads
    std::vector<size_t> batches;  // of mesh_, in their order
    int first = 0, count = 0;     // its vertices in ordered_
  };

  void AddNode(const UiNode& node);
  // Gathers mesh_'s batches into runs_ and their vertices into ordered_.
  void Order();

  TextTextures texts_;
  UiMesh mesh_;
  std::vector<UiNode> nodes_;
  std::vector<Run> runs_;
  std::vector<UiMesh::Vertex> ordered_;
  uint32_t program_ = 0;      // textured quads (texts)
  uint32_t flatProgram_ = 0;  // quads of the white texture: flat colours
  uint32_t vao_ = 0;
  uint32_t vbo_ = 0;
  uint32_t white_ = 0;
  int uScreen_ = -1;
  int uTexture_ = -1;
  int uFlatScreen_ = -1;
  size_t drawCalls_ = 0;
  bool ready_ = false;
};

}  // namespace engine::frontend
