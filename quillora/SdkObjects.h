#pragma once
// The SDK's objects of the start scene: the facade (with its cover for app-open ads and the
// carriers the format managers switch on) and the app-open manager. Both survive scene loads.

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quillora {

// Creates them as root objects of `scene`; returns the facade's object.
engine::GameObject& CreateSdkObjects(engine::Scene& scene);

}  // namespace quillora
