#pragma once
// A world-wide system that runs at fixed points of every frame (physics steps before Update).

namespace engine {

class World;

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void BeforeUpdate(World& /*world*/) {}
  virtual void AfterLateUpdate(World& /*world*/) {}
};

}  // namespace engine
