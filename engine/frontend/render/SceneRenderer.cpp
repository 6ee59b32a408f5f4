#include "engine/frontend/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/Animation.h"
#include "engine/effects/Animator.h"
#include "engine/frontend/render/MeshBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::frontend {
namespace {

constexpr MeshShape kShapes[] = {MeshShape::Box,    MeshShape::Car,    MeshShape::Bus,
                                 MeshShape::Truck,  MeshShape::Road,   MeshShape::Ground,
                                 MeshShape::Person, MeshShape::Arrow,  MeshShape::Marker,
                                 MeshShape::Crossing};
constexpr int kMaxVariants = 8;

// The mesh shaders, one program per surface pattern (the source below with PATTERN defined):
// 0 plain, 1 road (edge lines, a dashed centre line when it has two lanes), 2 ground (large faint
// tiles, so movement over it reads), 3 zebra crossing (white bars 0.5 long every 1 along it, its
// own colour between them: the road's, so no fragment is discarded). A program of its own per
// pattern, because a software rasteriser runs every branch of a shader for every fragment.
//
// Every face is flat: its corners share one normal and one paint, so its lit colour is one value,
// worked out per corner here and passed on flat, and the pixels of the plain meshes (vehicles,
// shadows, arrows) only copy it. A pattern mixes its markings into the face's colour before the
// light; mixing the lit colours instead (`vMarking` is the markings' white, lit) is the same.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPaint;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec3 iNormal0;
layout(location = 10) in vec3 iNormal1;
layout(location = 11) in vec3 iNormal2;
uniform mat4 uViewProj;
uniform vec3 uLight;
flat out vec4 vColor;
#if PATTERN == 1 || PATTERN == 3
flat out vec3 vMarking;
#endif
#if PATTERN == 1
out vec2 vLocal;      // across and along the road
flat out vec2 vRoad;  // its half width and its lanes
#elif PATTERN == 2
out vec2 vLocal;
#elif PATTERN == 3
out float vAlong;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  float light = 0.52 + 0.52 * max(dot(n, uLight), 0.0);
  vColor = vec4(mix(aPaint.rgb, iColor.rgb * aPaint.rgb, aPaint.a) * light, iColor.a);
#if PATTERN == 1 || PATTERN == 3
  vMarking = vec3(0.94, 0.94, 0.9) * light;
#endif
#if PATTERN == 1
  vLocal = aPosition.xz * iParams.xz;
  vRoad = vec2(iParams.x * 0.5, iParams.w);
#elif PATTERN == 2
  vLocal = aPosition.xz * iParams.xz;
#elif PATTERN == 3
  vAlong = aPosition.z * iParams.z;
#endif
  gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)";

constexpr const char* kMeshFragment = R"(
flat in vec4 vColor;
#if PATTERN == 1 || PATTERN == 3
flat in vec3 vMarking;
#endif
#if PATTERN == 1
in vec2 vLocal;
flat in vec2 vRoad;
#elif PATTERN == 2
in vec2 vLocal;
#elif PATTERN == 3
in float vAlong;
#endif
out vec4 fragColor;
// 1 inside lo..hi, smoothed over `w` at each edge.
float Band(float v, float w, float lo, float hi) {
  return smoothstep(lo - w, lo + w, v) * (1.0 - smoothstep(hi - w, hi + w, v));
}
void main() {
#if PATTERN == 1
  float across = abs(vLocal.x);
  float w = fwidth(across) * 0.75;
  float line = Band(across, w, vRoad.x - 0.34, vRoad.x - 0.2);
  if (vRoad.y >= 2.0) {
    float dash = step(fract(vLocal.y / 2.4), 0.5);
    line = max(line, Band(across, w, -1.0, 0.08) * dash);
  }
  fragColor = vec4(mix(vColor.rgb, vMarking, line), vColor.a);
#elif PATTERN == 2
  vec2 tile = floor(vLocal / 4.0);
  fragColor = vec4(vColor.rgb * (1.0 - 0.035 * mod(tile.x + tile.y, 2.0)), vColor.a);
#elif PATTERN == 3
  float bars = fract(vAlong + 0.25);
  fragColor = vec4(mix(vColor.rgb, vMarking, Band(bars, fwidth(bars) * 0.75, 0.0, 0.5)), vColor.a);
#else
  fragColor = vColor;
#endif
}
)";

constexpr const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iKind;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
flat out float vKind;
void main() {
  vec3 p = iCenterSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (iCenterSize.w * 0.5);
  vUv = aCorner;
  vColor = iColor;
  vKind = iKind.x;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Kinds: 0 a plain disc, 1 a coin (rim and shine), 2 a soft puff.
constexpr const char* kBillboardFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in float vKind;
out vec4 fragColor;
void main() {
  float r = length(vUv);
  float aa = fwidth(r);
  if (vKind > 1.5) {
    float a = vColor.a * (1.0 - smoothstep(0.25, 1.0, r));
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
    return;
  }
  float edge = 1.0 - smoothstep(1.0 - aa, 1.0, r);
  if (edge <= 0.0) discard;
  vec3 c = vColor.rgb;
  if (vKind > 0.5) {
    c *= mix(1.0, 0.72, smoothstep(0.72 - aa, 0.72, r));
    c = mix(c, vec3(1.0), 0.45 * (1.0 - smoothstep(0.0, 0.3, length(vUv - vec2(-0.3, 0.3)))));
  }
  fragColor = vec4(c, vColor.a * edge);
}
)";

glm::vec3 SafeSize(const glm::vec3& s) {
  // A flat shape has size 0 on an axis; its normal matrix needs an invertible model.
  return glm::max(glm::abs(s), glm::vec3(1e-3f));
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (GpuMesh& m : meshes_) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
  }
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (billboardQuad_) glDeleteBuffers(1, &billboardQuad_);
  if (billboardBuffer_) glDeleteBuffers(1, &billboardBuffer_);
  if (billboardVao_) glDeleteVertexArrays(1, &billboardVao_);
}

bool SceneRenderer::Upload(const MeshData& data, GpuMesh& m) {
  // Drawn flat from each triangle's last corner (the shaders' flat colour), so corners share
  // vertices by position: half the vertices or fewer to shade, which is where a software
  // rasteriser spends its time on many instances.
  const IndexedMesh indexed = IndexForFlatShading(data);
  if (indexed.vertices.size() > 0xffff) return false;  // beyond what 16-bit indices can name
  const std::vector<MeshVertex>& unique = indexed.vertices;
  const std::vector<GLushort> indices(indexed.indices.begin(), indexed.indices.end());
  m.indexCount = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(MeshVertex)), unique.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, paint)));
  for (GLuint a = 3; a <= 11; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return true;
}

int SceneRenderer::AddMesh(const MeshData& data) {
  if (firstOwnMesh_ < 0 || data.vertices.empty()) return -1;
  GpuMesh mesh;
  if (!Upload(data, mesh)) {
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    return -1;
  }
  meshes_.push_back(mesh);
  AddSlot(MeshShape::Box, true);  // drawn plain: no road, ground or crossing pattern
  return static_cast<int>(meshes_.size()) - 1;
}

void SceneRenderer::AddSlot(MeshShape shape, bool own) {
  meshPatterns_.push_back(PatternOf(shape));
  opaque_.emplace_back();
  blended_.emplace_back();
  // A mesh of the caller's own lies on the shapes (a decal on a roof): before them.
  slotRanks_.push_back(own ? 1 : OpaqueRank(shape));
  opaqueOrder_.resize(slotRanks_.size());
  for (size_t i = 0; i < opaqueOrder_.size(); ++i) opaqueOrder_[i] = i;
  std::stable_sort(opaqueOrder_.begin(), opaqueOrder_.end(),
                   [this](size_t a, size_t b) { return slotRanks_[a] < slotRanks_[b]; });
}

SceneRenderer::Pattern SceneRenderer::PatternOf(MeshShape shape) {
  switch (shape) {
    case MeshShape::Road: return kRoad;
    case MeshShape::Ground: return kGround;
    case MeshShape::Crossing: return kCrossing;
    default: return kPlain;
  }
}

int SceneRenderer::OpaqueRank(MeshShape shape) {
  switch (shape) {
    case MeshShape::Arrow: return 0;  // on the roofs
    case MeshShape::Crossing: return 3;
    case MeshShape::Road: return 4;
    case MeshShape::Ground: return 5;
    default: return 2;  // what stands on the roads and the ground
  }
}

int SceneRenderer::MeshIndex(MeshShape shape, int variant) {
  if (variant < 0 || variant >= MeshVariantCount(shape)) variant = 0;
  return static_cast<int>(shape) * kMaxVariants + variant;
}

bool SceneRenderer::Init(std::string* error) {
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    const std::string head = "#version 330 core\n#define PATTERN " + std::to_string(pattern) + "\n";
    MeshProgram& p = meshPrograms_[static_cast<size_t>(pattern)];
    if (!p.program.Build(head + kMeshVertex, head + kMeshFragment, error)) return false;
    p.uViewProj = p.program.Uniform("uViewProj");
    p.uLight = p.program.Uniform("uLight");
  }
  if (!billboardProgram_.Build(kBillboardVertex, kBillboardFragment, error)) return false;
  uBillboardViewProj_ = billboardProgram_.Uniform("uViewProj");
  uRight_ = billboardProgram_.Uniform("uRight");
  uUp_ = billboardProgram_.Uniform("uUp");

  glGenBuffers(1, &instanceBuffer_);
  const size_t slots = std::size(kShapes) * kMaxVariants;
  meshes_.assign(slots, GpuMesh{});
  std::vector<MeshShape> shapes(slots, MeshShape::Box);
  for (MeshShape shape : kShapes) {
    for (int variant = 0; variant < MeshVariantCount(shape); ++variant) {
      const int index = MeshIndex(shape, variant);
      shapes[static_cast<size_t>(index)] = shape;
      Upload(BuildShapeMesh(shape, variant), meshes_[static_cast<size_t>(index)]);
    }
  }
  meshPatterns_.clear();
  slotRanks_.clear();
  opaque_.clear();
  blended_.clear();
  for (MeshShape shape : shapes) AddSlot(shape, false);
  firstOwnMesh_ = static_cast<int>(slots);

  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &billboardVao_);
  glGenBuffers(1, &billboardQuad_);
  glGenBuffers(1, &billboardBuffer_);
  glBindVertexArray(billboardVao_);
  glBindBuffer(GL_ARRAY_BUFFER, billboardQuad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(GpuBillboard),
                          reinterpret_cast<void*>(sizeof(glm::vec4) * (a - 1)));
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    if (error) *error = "OpenGL error " + std::to_string(status) + " while setting up the renderer";
    return false;
  }
  return true;
}

glm::mat4 SceneRenderer::Placement(const SceneItems::Mesh& mesh, double time) {
  const MeshRenderer& r = *mesh.renderer;
  glm::vec3 center = r.center;
  // The idle bob of a parked vehicle and the step of a walking pedestrian move the drawing
  // only, never the object.
  if (mesh.idle && mesh.idle->IsPlaying()) {
    // Up only and by little, so a roof never rises through what lies on it (the arrow).
    center.y += 0.015f * static_cast<float>(1.0 + std::sin(6.2831853 * mesh.idle->NormalizedTime()));
  }
  if (mesh.animator && mesh.animator->GetBool("Walking")) {
    center.y += 0.05f * r.size.y * static_cast<float>(std::abs(std::sin(time * 9.0)));
  }
  return glm::translate(r.gameObject().transform().LocalToWorldMatrix(), center);
}

SceneRenderer::Instance SceneRenderer::MakeInstance(const glm::mat4& model, const glm::vec4& color,
                                                    const glm::vec4& params) {
  Instance instance;
  instance.model = model;
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  instance.normal0 = glm::vec4(normal[0], 0.0f);
  instance.normal1 = glm::vec4(normal[1], 0.0f);
  instance.normal2 = glm::vec4(normal[2], 0.0f);
  instance.color = color;
  instance.params = params;
  return instance;
}

void SceneRenderer::Collect(const SceneItems& items, double time) {
  for (auto& list : opaque_) list.clear();
  for (auto& list : blended_) list.clear();
  billboards_.clear();
  for (const SceneItems::Mesh& mesh : items.meshes) {
    const MeshRenderer& r = *mesh.renderer;
    if (!r.Enabled()) continue;
    const Instance instance = MakeInstance(glm::scale(Placement(mesh, time), SafeSize(r.size)), r.color,
                                           glm::vec4(r.size, static_cast<float>(r.variant)));
    const size_t index = static_cast<size_t>(MeshIndex(r.shape, r.variant));
    (r.color.w < 0.999f ? blended_ : opaque_)[index].push_back(instance);
  }
  for (const SpriteRenderer* s : items.sprites) {
    if (!s->Enabled() || s->color.w <= 0.0f) continue;
    const glm::vec3 scale = glm::abs(s->transform().LossyScale());
    Billboard b;
    b.center = s->transform().Position();
    b.size = s->size * std::max({scale.x, scale.y, scale.z});
    b.color = s->color;
    b.kind = s->sprite == "coin" ? BillboardKind::Coin : BillboardKind::Disc;
    billboards_.push_back(b);
  }
}

void SceneRenderer::CollectDecals(const std::vector<Decal>& decals, double time) {
  for (const Decal& d : decals) {
    if (!d.onto || d.mesh < firstOwnMesh_ || d.mesh >= static_cast<int>(meshes_.size())) continue;
    if (!d.onto->Enabled() || !d.onto->gameObject().ActiveInHierarchy()) continue;
    glm::vec4 color = d.color;
    color.w *= d.onto->color.w;
    if (color.w <= 0.0f) continue;
    const GameObject& object = d.onto->gameObject();
    const SceneItems::Mesh onto{d.onto, object.GetComponent<Animation>(), object.GetComponent<Animator>()};
    const Instance instance = MakeInstance(Placement(onto, time) * d.local, color, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    (color.w < 0.999f ? blended_ : opaque_)[static_cast<size_t>(d.mesh)].push_back(instance);
  }
}

void SceneRenderer::DrawMeshes(const glm::mat4& viewProjection) {
  // One upload for the whole frame: the opaque groups in their drawing order, then every blended
  // group (in slot order: blending depends on it).
  upload_.clear();
  for (size_t i : opaqueOrder_) {
    std::vector<Instance>& list = opaque_[i];
    // Roads lie a hair above one another, the later the higher, so where they cross the lower
    // one is shaded for nothing: the highest first lets the depth test spare it. The picture is
    // the same in any order but for exact ties, which the depth test (LEQUAL) gives to the later
    // one; a stable sort keeps those in their order.
    if (meshPatterns_[i] == kRoad || meshPatterns_[i] == kCrossing) {
      std::stable_sort(list.begin(), list.end(),
                       [](const Instance& a, const Instance& b) { return a.model[3].y > b.model[3].y; });
    }
    upload_.insert(upload_.end(), list.begin(), list.end());
  }
  for (const auto& list : blended_) upload_.insert(upload_.end(), list.begin(), list.end());
  stats_.meshInstances = static_cast<int>(upload_.size());
  if (upload_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(),
               GL_STREAM_DRAW);

  // Light from above, behind the camera's left shoulder: the faces the camera sees are lit.
  const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.55f));
  for (const MeshProgram& p : meshPrograms_) {
    p.program.Use();
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(p.uLight, light.x, light.y, light.z);
  }

  size_t base = 0;
  GLuint used = 0;
  auto drawGroup = [&](size_t slot, const std::vector<Instance>& instances) {
    const size_t count = instances.size();
    if (count == 0) return;
    const GpuMesh& mesh = meshes_[slot];
    if (mesh.vao == 0) {
      base += count;
      return;
    }
    const ShaderProgram& program = meshPrograms_[static_cast<size_t>(meshPatterns_[slot])].program;
    if (program.Id() != used) {
      program.Use();
      used = program.Id();
    }
    glBindVertexArray(mesh.vao);
    const size_t offset = base * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(offset + sizeof(glm::vec4) * c));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offset + offsetof(Instance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offset + offsetof(Instance, params)));
    for (GLuint c = 0; c < 3; ++c) {
      glVertexAttribPointer(9 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(offset + offsetof(Instance, normal0) + sizeof(glm::vec4) * c));
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    base += count;
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (size_t i : opaqueOrder_) drawGroup(i, opaque_[i]);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (size_t i = 0; i < blended_.size(); ++i) drawGroup(i, blended_[i]);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void SceneRenderer::DrawBillboards(const glm::mat4& viewProjection, const Camera& camera) {
  stats_.billboards = static_cast<int>(billboards_.size());
  if (billboards_.empty()) return;
  billboardUpload_.clear();
  for (const Billboard& b : billboards_) {
    billboardUpload_.push_back({glm::vec4(b.center, b.size), b.color, glm::vec4(static_cast<float>(b.kind), 0, 0, 0)});
  }
  glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(billboardUpload_.size() * sizeof(GpuBillboard)),
               billboardUpload_.data(), GL_STREAM_DRAW);
  billboardProgram_.Use();
  glUniformMatrix4fv(uBillboardViewProj_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const glm::vec3 right = camera.transform().Right(), up = camera.transform().Up();
  glUniform3f(uRight_, right.x, right.y, right.z);
  glUniform3f(uUp_, up.x, up.y, up.z);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(billboardVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboardUpload_.size()));
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::Draw(const World& world, const Camera& camera, int width, int height,
                         const std::vector<Billboard>& extra, const std::vector<Decal>& decals) {
  items_.Clear();
  for (const MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    const GameObject& object = r->gameObject();
    items_.meshes.push_back({r, object.GetComponent<Animation>(), object.GetComponent<Animator>()});
  }
  for (const SpriteRenderer* s : world.FindObjectsOfType<SpriteRenderer>()) items_.sprites.push_back(s);
  Draw(items_, world.clock().Time(), camera, width, height, extra, decals);
}

void SceneRenderer::Draw(const SceneItems& items, double time, const Camera& camera, int width, int height,
                         const std::vector<Billboard>& extra, const std::vector<Decal>& decals) {
  stats_ = {};
  Collect(items, time);
  CollectDecals(decals, time);
  billboards_.insert(billboards_.end(), extra.begin(), extra.end());

  glViewport(0, 0, width, height);
  glClearColor(clearColor.x, clearColor.y, clearColor.z, clearColor.w);
  glClearDepth(1.0);
  // A ground covers the whole picture: then only depth needs clearing (a full-screen pass less,
  // which a software rasteriser notices).
  const bool covered = !opaque_[static_cast<size_t>(MeshIndex(MeshShape::Ground, 0))].empty();
  glClear(covered ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Meshes wind counter-clockwise about their outward normals in our left-handed world; the
  // view's mirror of z turns that into clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  // A face's flat colour comes from its triangles' last corners (the meshes are indexed so).
  glProvokingVertex(GL_LAST_VERTEX_CONVENTION);

  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  DrawMeshes(viewProjection);
  glDisable(GL_CULL_FACE);
  DrawBillboards(viewProjection, camera);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::Clear(int width, int height) const {
  glViewport(0, 0, width, height);
  glClearColor(clearColor.x, clearColor.y, clearColor.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::frontend
