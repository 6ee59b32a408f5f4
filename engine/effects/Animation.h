#pragma once
// A looping idle animation on an object (a parked vehicle's gentle bob): it plays or it does not,
// and while it plays its time runs. The frontend poses the object from NormalizedTime().
//
// - With playAutomatically (the default) it plays whenever it is enabled on an active object, so
//   gameplay switches it on and off by enabling and disabling the component.
// - Its time advances on game time at the end of each frame (with the LateUpdate calls), starting
//   with the frame after Play; a paused game holds it. Stop (and disabling) returns it to the start.
//   It is worked out when asked, from the world's LateUpdateTime: a board of parked vehicles has an
//   idle animation on each, and none needs a call every frame.
// - Play on an animation that plays keeps it going; Play needs an enabled component on an active
//   object in a live scene, otherwise it does nothing.

#include "engine/core/Component.h"

namespace engine {

class Animation : public Component {
 public:
  // --- settings (a clone of a template copies these, never the playback) ---
  double length = 1;              // seconds of one loop; default 1
  bool playAutomatically = true;  // play whenever enabled and active; default on

  Animation() = default;
  Animation(const Animation& other);

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Game seconds since it started playing; 0 when stopped.
  double Elapsed() const;
  // Where in the current loop it is, 0 to 1.
  double NormalizedTime() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  double since_ = 0;  // the game time of Play
};

}  // namespace engine
