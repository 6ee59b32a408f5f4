#pragma once
// What SceneRenderer draws of a world, as its caller found it there (so that one walk of the
// world serves the whole frame): the mesh and sprite renderers in the world's order, each mesh
// with what moves its drawing.

#include <vector>

namespace engine {
class Animation;
class Animator;
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine

namespace engine::frontend {

struct SceneItems {
  struct Mesh {
    const MeshRenderer* renderer = nullptr;
    // Its object's idle animation and animator (GetComponent's answers), or null.
    const Animation* idle = nullptr;
    const Animator* animator = nullptr;
  };
  std::vector<Mesh> meshes;
  std::vector<const SpriteRenderer*> sprites;

  void Clear() {
    meshes.clear();
    sprites.clear();
  }
};

}  // namespace engine::frontend
