#pragma once
// Draws a world as the camera sees it: every active MeshRenderer (instanced: one draw call per
// shape mesh, the model matrix and colour per instance), lit by one directional light and an
// ambient term, with decals of the caller's own meshes laid on them; then SpriteRenderers and
// particle puffs as camera-facing quads, blended.
// Needs a current OpenGL 3.3 core context; draws into whatever framebuffer is bound.

#include <array>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/frontend/render/Billboard.h"
#include "engine/frontend/render/Decal.h"
#include "engine/frontend/render/MeshBuilder.h"
#include "engine/frontend/render/SceneItems.h"
#include "engine/frontend/render/ShaderProgram.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::frontend {

struct SceneStats {
  int meshInstances = 0;
  int drawCalls = 0;
  int billboards = 0;
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Compiles the shaders and uploads the shape meshes; false with the reason.
  bool Init(std::string* error);

  // Uploads a mesh of the caller's own, drawn lit and unpatterned like the shapes, and answers its
  // handle for decals. Meant for set-up (a mesh is uploaded once and kept until the renderer
  // goes); -1 before Init or for an empty mesh.
  int AddMesh(const MeshData& mesh);

  // Clears the viewport (0, 0, width, height) and draws the world through `camera`, with `decals`
  // on its meshes and `extra` quads (particles) after the world's own sprites. A decal whose
  // renderer is not drawn (disabled, or its object inactive) is not drawn either.
  void Draw(const World& world, const Camera& camera, int width, int height, const std::vector<Billboard>& extra,
            const std::vector<Decal>& decals = {});
  // The same for the renderers of a world that the caller found itself, at game time `time`.
  void Draw(const SceneItems& items, double time, const Camera& camera, int width, int height,
            const std::vector<Billboard>& extra, const std::vector<Decal>& decals = {});
  // A frame with no camera (a menu, the start scene): the whole framebuffer in the clear colour.
  void Clear(int width, int height) const;

  const SceneStats& Stats() const { return stats_; }

  glm::vec4 clearColor{0.55f, 0.74f, 0.52f, 1.0f};

 private:
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 params;  // size x, y, z, variant
    // The normal matrix's columns (xyz), worked out once per instance here: a software
    // rasteriser would otherwise invert a matrix for every vertex.
    glm::vec4 normal0, normal1, normal2;
  };
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
  };
  struct GpuBillboard {
    glm::vec4 centerSize;
    glm::vec4 color;
    glm::vec4 kind;
  };

  // The surface patterns, each drawn by a program of its own.
  enum Pattern { kPlain, kRoad, kGround, kCrossing, kPatternCount };
  struct MeshProgram {
    ShaderProgram program;
    GLint uViewProj = -1, uLight = -1;
  };

  static int MeshIndex(MeshShape shape, int variant);
  static Pattern PatternOf(MeshShape shape);
  // Where a mesh's opaque instances come in the frame's drawing: nearer the camera first, so the
  // depth test spares the pixels of what lies under them (vehicles, then roads, the ground last).
  static int OpaqueRank(MeshShape shape);
  void AddSlot(MeshShape shape, bool own);
  // Where a renderer's drawing stands this frame: its object's transform at the renderer's
  // centre, with the idle bob (of `idle`) or walking step (of `animator`), not yet scaled by its
  // size.
  static glm::mat4 Placement(const SceneItems::Mesh& mesh, double time);
  static Instance MakeInstance(const glm::mat4& model, const glm::vec4& color, const glm::vec4& params);
  bool Upload(const MeshData& data, GpuMesh& mesh);
  void Collect(const SceneItems& items, double time);
  void CollectDecals(const std::vector<Decal>& decals, double time);
  void DrawMeshes(const glm::mat4& viewProjection);
  void DrawBillboards(const glm::mat4& viewProjection, const Camera& camera);

  std::array<MeshProgram, kPatternCount> meshPrograms_;
  ShaderProgram billboardProgram_;
  std::vector<GpuMesh> meshes_;
  std::vector<Pattern> meshPatterns_;
  // Mesh slots in the order their opaque instances are drawn (see OpaqueRank), and their ranks.
  std::vector<size_t> opaqueOrder_;
  std::vector<int> slotRanks_;
  int firstOwnMesh_ = -1;  // the slot of the first AddMesh mesh; -1 until Init
  GLuint instanceBuffer_ = 0;
  GLuint billboardVao_ = 0;
  GLuint billboardQuad_ = 0;
  GLuint billboardBuffer_ = 0;
  // Per mesh, this frame's opaque and blended instances (kept between frames for their memory).
  std::vector<std::vector<Instance>> opaque_;
  std::vector<std::vector<Instance>> blended_;
  std::vector<Instance> upload_;
  std::vector<Billboard> billboards_;
  SceneItems items_;  // what Draw(world) found in the world
  std::vector<GpuBillboard> billboardUpload_;
  GLint uBillboardViewProj_ = -1, uRight_ = -1, uUp_ = -1;
  SceneStats stats_;
};

}  // namespace engine::frontend
