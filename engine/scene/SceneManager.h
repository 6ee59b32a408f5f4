#pragma once
// Scenes are built in code: a builder registered under the scene's name fills a fresh scene with
// its objects. Loading replaces the active scene (objects moved to the persistent scene survive).
//
// A single load happens at the end of the frame in which it was asked for. A background load
// builds the new scene at the end of the next frame without bringing it to life (progress 0.9);
// it becomes the active scene at a later end of frame once `allowSceneActivation` is true, and
// only then do its components wake. Loads are served one at a time, in the order asked.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class World;

using SceneBuilder = std::function<void(Scene&)>;

class AsyncOperation {
 public:
  explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  const std::string& SceneName() const { return sceneName_; }
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }

  // Held back (false), the scene waits at progress 0.9 until released. Default: true.
  bool allowSceneActivation = true;
  // Runs once, after the scene is active and the scene-loaded listeners have run.
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class SceneManager;
  std::string sceneName_;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(&world) {}
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Scenes get build indices in registration order, from 0.
  void Register(std::string name, SceneBuilder builder);
  bool Has(std::string_view name) const;
  int BuildIndexOf(std::string_view name) const;  // -1 when unknown
  const std::vector<std::string>& Names() const { return names_; }

  // False (with a logged error) for a scene that is not registered.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Null (with a logged error) for a scene that is not registered.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  bool LoadPending() const { return !queue_.empty(); }

  // Called after every scene activation with the new active scene.
  int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  void RemoveSceneLoadedListener(int id);

  // The world's last step of every frame.
  void ProcessEndOfFrame();

 private:
  struct Request {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a single load
    std::unique_ptr<Scene> staged;
    int64_t stagedFrame = -1;
  };
  std::unique_ptr<Scene> Build(const std::string& name);
  void Activate(Request& request);

  World* world_;
  std::vector<std::string> names_;
  std::vector<SceneBuilder> builders_;
  std::deque<Request> queue_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
