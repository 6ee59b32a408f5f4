#pragma once
// The process-wide registry of clips by name. The game registers every clip it synthesises;
// gameplay code and the AudioManager look them up by name.
//
// A name nobody registered still plays: Get makes a placeholder of kDefaultLength seconds under
// that name (warning once per name), so a missing clip is heard of in the log but never stops the
// game. Registering the name later turns the placeholder into the real clip in place.
//
// Clips live until Clear() and never move, so sources keep plain pointers to them
// (`source.clip = &AudioClips::Get("finish")`). Main thread
// only.

#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClips {
 public:
  static constexpr double kDefaultLength = 1.0;

  // Adds the clip, or sets the length of the clip of that name (pointers to it stay valid). A
  // length that is not a positive number is bad data: logged as an error, kDefaultLength is used.
  static const AudioClip& Register(std::string name, double lengthSeconds);
  // The clip of that name; a placeholder (see above) for a name nobody registered.
  static const AudioClip& Get(std::string_view name);
  // The registered clip of that name or null; makes no placeholder and logs nothing.
  static const AudioClip* Find(std::string_view name);
  static size_t Count();

  // Forgets every clip, for tests. Pointers handed out before become invalid, so nothing may be
  // holding one (no live source with a registered clip).
  static void Clear();
};

}  // namespace engine
