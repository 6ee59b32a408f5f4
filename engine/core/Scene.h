#pragma once
// A scene: a named forest of root objects. The world holds the active scene, the scene of objects
// that survive loads, and at most one scene being loaded in the background (not yet live).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }
  World& world() const { return *world_; }
  // Objects of a live scene receive lifecycle calls; a scene loading in the background is not live.
  bool IsLive() const { return live_; }

  // Creates a root object at the end of the root list.
  GameObject& CreateObject(std::string name);
  size_t RootCount() const { return roots_.size(); }
  GameObject& Root(size_t index) const { return *roots_.at(index); }
  // "Root/child/grandchild": the first root with that name, then child names. Inactive objects
  // are found too.
  GameObject* Find(std::string_view path) const;

 private:
  friend class GameObject;
  friend class World;
  friend class SceneManager;
  Scene(World& world, std::string name, bool live);

  World* world_;
  std::string name_;
  bool live_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
