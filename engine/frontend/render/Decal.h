#pragma once
// A mesh of the caller's own (SceneRenderer::AddMesh) laid on an object's MeshRenderer: it is
// placed in the renderer's frame (its object's transform moved to the renderer's centre, with the
// drawing's idle bob, unscaled by the renderer's size) by `local`, so it moves, bobs, grows and
// hides with what it lies on. Drawn instanced with the world's meshes, one draw call per mesh.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {
class MeshRenderer;
}

namespace engine::frontend {

struct Decal {
  const MeshRenderer* onto = nullptr;  // must outlive the Draw call it is passed to
  int mesh = -1;                       // a handle from SceneRenderer::AddMesh
  glm::mat4 local{1.0f};
  // Its alpha is multiplied by the renderer's, so a decal fades with its object.
  glm::vec4 color{1.0f};
};

}  // namespace engine::frontend
