/*
 * Lays out canvases into a flat list of nodes, each with its rect, scale, clip and group state.
 * Build and BuildCanvas walk depth first and append a parent before its children, so list order is
 * drawing order and a later node lies on top. Locate computes a single object by laying out just
 * its chain of ancestors. Both go through RootFrame and ChildFrame, so they agree on the geometry;
 * what a child inherits comes from its parent's Frame and from the Path of ancestors above it.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// A laid-out object and what it passes on to its children.
struct Frame {
  UiNode node;
  // Kept apart from the node's own clip because a mask limits the children and not the object that
  // carries it.
  Rect childClip;
};

// The walk down one canvas: the frames of the ancestors of the object being laid out, and the
// enabled scroll views among them.
struct Path {
  // Ordered from the canvas down. The pointers are borrowed, so each frame must stay in place
  // while the path is in use.
  std::vector<const Frame*> frames;
  std::vector<const ScrollRect*> scrolls;
};

template <class T>
const T* Enabled(const GameObject& o) {
  const T* c = o.GetComponent<T>();
  return c && c->Enabled() ? c : nullptr;
}

void ApplyGroup(const GameObject& o, UiNode& n) {
  const CanvasGroup* g = Enabled<CanvasGroup>(o);
  if (!g) return;
  // Drops what was inherited before the group's own settings apply: an inherited alpha of 0.5 and
  // an own alpha of 0.5 give 0.25, but 0.5 when parents are ignored.
  if (g->ignoreParentGroups) {
    n.alpha = 1.0f;
    n.interactable = true;
    n.blocksRaycasts = true;
  }
  n.alpha *= g->alpha;
  n.interactable = n.interactable && g->interactable;
  n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
}

Rect MapRect(const UiNode& n, const Rect& r) {
  const glm::vec2 a = n.ToScreen(r.min);
  const glm::vec2 b = n.ToScreen(r.max);
  return {glm::min(a, b), glm::max(a, b)};  // a negative scale mirrors the rect
}

Rect ClipForChildren(const GameObject& o, const UiNode& n) {
  return Enabled<RectMask>(o) ? n.clip.Intersect(n.screen) : n.clip;
}

Frame RootFrame(const Canvas& canvas, int w, int h) {
  Frame f;
  UiNode& n = f.node;
  n.object = &canvas.gameObject();
  n.canvas = &canvas;
  n.local = canvas.CanvasRect(w, h);
  n.canvasScale = canvas.ScaleFactor(w, h);
  n.scale = glm::vec2(n.canvasScale);
  // Negative screen sizes count as 0, which leaves an empty clip that contains no point.
  n.screen = {{0.0f, 0.0f}, glm::vec2(std::max(w, 0), std::max(h, 0))};
  n.clip = n.screen;
  ApplyGroup(*n.object, n);
  f.childClip = ClipForChildren(*n.object, n);
  return f;
}

// The viewport's rect for a scroll view on the path: the viewport's frame when it is an ancestor
// of the content (as it should be), else the scroll view's own.
const Rect* ViewRect(const ScrollRect& scroll, const Path& path) {
  const GameObject* view = scroll.viewport ? &scroll.viewport->gameObject() : &scroll.gameObject();
  const Rect* own = nullptr;
  for (const Frame* f : path.frames) {
    // The viewport wins as soon as it is found; the scroll view's own rect is only remembered,
    // since it comes earlier on the path when the viewport lies inside it.
    if (f->node.object == view) return &f->node.local;
    if (f->node.object == &scroll.gameObject()) own = &f->node.local;
  }
  return own;
}

Frame ChildFrame(const GameObject& o, const Frame& parent, int parentIndex, const Path& path) {
  Frame f;
  UiNode& n = f.node;
  const UiNode& p = parent.node;
  n.object = const_cast<GameObject*>(&o);
  n.canvas = p.canvas;
  n.parent = parentIndex;
  n.canvasScale = p.canvasScale;
  n.alpha = p.alpha;
  n.interactable = p.interactable;
  n.blocksRaycasts = p.blocksRaycasts;

  const RectTransform* rt = o.GetComponent<RectTransform>();
  // Layout uses the parent's unscaled rect; scales are gathered separately in scale and offset, so
  // canvas units stay the same at every depth.
  n.local = rt ? rt->LayoutIn(p.local) : p.local;
  if (rt) {
    for (const ScrollRect* scroll : path.scrolls) {
      // A rect is scrolled only when an enabled scroll view above it names it as content, and the
      // outermost such view decides.
      if (scroll->content != rt) continue;
      // Scrolling comes before the pivot point is taken, so a scaled content grows about its
      // scrolled place.
      if (const Rect* view = ViewRect(*scroll, path)) n.local = scroll->Scrolled(n.local, *view);
      break;
    }
  }
  // The local scale acts about the pivot point: p' = pivot + s (p - pivot).
  const glm::vec3 ls = o.transform().LocalScale();
  const glm::vec2 s(ls.x, ls.y);
  const glm::vec2 pivotPoint = n.local.min + n.local.Size() * (rt ? rt->pivot : glm::vec2(0.5f));
  n.scale = p.scale * s;
  // Keeps the pivot point where the parent's mapping puts it: with parent scale 2 and offset 0,
  // own scale 0.5 and pivot point 100, scale is 1 and offset 100, so the point still lands on 200.
  n.offset = p.scale * ((glm::vec2(1.0f) - s) * pivotPoint) + p.offset;
  n.screen = MapRect(n, n.local);
  n.clip = parent.childClip;
  ApplyGroup(o, n);
  f.childClip = ClipForChildren(o, n);
  return f;
}

void Visit(const GameObject& o, const Frame& frame, int index, Path& path, std::vector<UiNode>& out) {
  if (o.ChildCount() == 0) return;
  const ScrollRect* scroll = Enabled<ScrollRect>(o);
  path.frames.push_back(&frame);
  if (scroll) path.scrolls.push_back(scroll);
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    const GameObject& child = o.Child(i);
    // Skipping a child skips its whole branch, since its descendants are reached only through it.
    if (!child.ActiveSelf() || child.IsDestroyed()) continue;
    // The path points at this local and not into the output list, which may reallocate as nodes
    // are appended.
    const Frame childFrame = ChildFrame(child, frame, index, path);
    // Taken before the push, this is the child's own index, which its children store as their
    // parent.
    const int childIndex = static_cast<int>(out.size());
    out.push_back(childFrame.node);
    Visit(child, childFrame, childIndex, path, out);
  }
  // Undoes this object's pushes so that its siblings do not see it as an ancestor.
  if (scroll) path.scrolls.pop_back();
  path.frames.pop_back();
}

}  // namespace

void UiLayout::BuildCanvas(const Canvas& canvas, int screenWidth, int screenHeight, std::vector<UiNode>& out) {
  const Frame root = RootFrame(canvas, screenWidth, screenHeight);
  // The list may already hold other canvases, so the root's index is wherever the list ends now.
  const int index = static_cast<int>(out.size());
  out.push_back(root.node);
  Path path;
  Visit(canvas.gameObject(), root, index, path, out);
}

void UiLayout::Build(const World& world, int screenWidth, int screenHeight, std::vector<UiNode>& out) {
  for (const Canvas* canvas : Canvas::Roots(world)) BuildCanvas(*canvas, screenWidth, screenHeight, out);
}

std::optional<UiNode> UiLayout::Locate(const GameObject& object, int screenWidth, int screenHeight) {
  // The chain from the outermost enabled canvas down to the object.
  std::vector<const GameObject*> chain;
  const Canvas* canvas = nullptr;
  size_t canvasAt = 0;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    chain.push_back(o);
    if (const Canvas* c = Enabled<Canvas>(*o)) {
      // Later matches overwrite earlier ones, so the outermost enabled canvas is kept.
      canvas = c;
      canvasAt = chain.size() - 1;
    }
  }
  if (!canvas) return std::nullopt;
  // Drops what lies above the canvas: for object, panel, canvas, holder the canvas is at 2, and
  // three entries remain.
  chain.resize(canvasAt + 1);
  std::reverse(chain.begin(), chain.end());

  std::vector<Frame> frames;
  frames.reserve(chain.size());  // the path points into it
  frames.push_back(RootFrame(*canvas, screenWidth, screenHeight));
  Path path;
  // Active state is not checked here, so inactive objects are located too.
  for (size_t i = 1; i < chain.size(); ++i) {
    path.frames.push_back(&frames.back());
    if (const ScrollRect* scroll = Enabled<ScrollRect>(*chain[i - 1])) path.scrolls.push_back(scroll);
    // Parent indices here count along this chain and do not match positions in a list from Build.
    frames.push_back(ChildFrame(*chain[i], frames.back(), static_cast<int>(i) - 1, path));
  }
  return frames.back().node;
}

}  // namespace engine
