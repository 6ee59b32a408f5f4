/*
 * Keeps scene builders by name and a queue of load requests. The load calls only check the name
 * and queue a request; ProcessEndOfFrame does the work, looking at the front request alone. A
 * single load is built and activated in one go, a background load is built first and activated in
 * a later frame. A background load that is held back stays at the front, so the requests behind it
 * wait too.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

// Defined here, where Scene is a complete type, because queued requests own scenes through
// unique_ptr.
SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
  const int existing = BuildIndexOf(name);
  if (existing >= 0) {
    // A name registered again gets the new builder but keeps its build index. `names_` and
    // `builders_` are parallel and must grow together.
    builders_[static_cast<size_t>(existing)] = std::move(builder);
    return;
  }
  names_.push_back(std::move(name));
  builders_.push_back(std::move(builder));
}

bool SceneManager::Has(std::string_view name) const { return BuildIndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(std::string_view name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) {
    LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  queue_.push_back(Request{std::string(name), nullptr, nullptr});
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(names_.size())) {
    LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  return LoadScene(names_[static_cast<size_t>(buildIndex)]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!Has(name)) {
    LogError("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>(std::string(name));
  queue_.push_back(Request{std::string(name), op, nullptr});
  return op;
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
  // Built not live: nothing wakes until the scene is activated.
  std::unique_ptr<Scene> scene = world_->NewScene(name, false);
  // The index cannot be -1: requests are queued only for registered names, and names are never
  // removed.
  builders_[static_cast<size_t>(BuildIndexOf(name))](*scene);
  return scene;
}

void SceneManager::Activate(Request& request) {
  // A background load brings its staged scene. A single load runs its builder here, while the old
  // scene's objects still exist.
  std::unique_ptr<Scene> staged = request.staged ? std::move(request.staged) : Build(request.name);
  // The old scene goes first, so its singletons are gone before the new scene's wake.
  world_->DestroyAllIn(world_->ActiveScene());
  std::unique_ptr<Scene> old = world_->ActivateScene(std::move(staged));
  // Frees the old scene before the listeners run.
  old.reset();
  Scene& active = world_->ActiveScene();
  // Iterates over a copy, so a listener may add or remove listeners; such changes count from the
  // next activation.
  for (auto listeners = listeners_; auto& [id, fn] : listeners) fn(active);
  if (request.op) {
    // Set before the callback, so that `completed` already sees the operation as done.
    request.op->progress_ = 1.0f;
    request.op->done_ = true;
    if (request.op->completed) request.op->completed(*request.op);
  }
}

void SceneManager::ProcessEndOfFrame() {
  if (!queue_.empty()) {
    Request& front = queue_.front();
    if (!front.op) {
      // Taken off the queue before activation runs builders and listeners, so LoadPending then
      // reports only the requests still waiting.
      Request request = std::move(front);
      queue_.pop_front();
      Activate(request);
      return;  // one scene change per frame; a load asked for by the new scene waits a frame
    }
    const int64_t frame = world_->clock().FrameCount();
    if (!front.staged) {
      // If the builder asks for another load, `front` stays valid: push_back on a deque does not
      // invalidate references to its elements.
      front.staged = Build(front.name);
      front.stagedFrame = frame;
      front.op->progress_ = 0.9f;
      return;
    }
    // Activation comes at the earliest one frame after the scene was built, once released.
    if (front.stagedFrame >= frame || !front.op->allowSceneActivation) return;
    Request request = std::move(front);
    queue_.pop_front();
    Activate(request);
  }
}

}  // namespace engine
