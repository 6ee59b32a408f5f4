/*
 * Adds root objects to the scene's list and finds objects by path from those roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(World& world, std::string name, bool live)
    : world_(&world), name_(std::move(name)), live_(live) {}

// Defined here because freeing the roots needs the full GameObject type.
Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
  auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  object->scene_ = this;
  GameObject& ref = *object;
  roots_.push_back(std::move(object));
  return ref;
}

GameObject* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != rootName) continue;
    if (slash == std::string_view::npos) return root.get();
    // Root names may repeat: if "Car/wheel" is not under the first "Car", the next one is tried.
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace engine
