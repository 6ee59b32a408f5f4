#pragma once
// A named sound with a length. The headless model needs only these two facts: the name is what
// the audio log records and what the output looks the samples up by, the length is what ends a
// source that plays it. The game synthesises the samples themselves for the output.

#include <string>

namespace engine {

class AudioClip {
 public:
  // `length` in seconds, greater than 0.
  AudioClip(std::string name, double length);

  const std::string& Name() const { return name_; }
  double Length() const { return length_; }
  // Made up by AudioClips::Get for a name nobody registered; it lasts the default length.
  bool IsPlaceholder() const { return placeholder_; }

 private:
  friend class AudioClips;

  std::string name_;
  double length_;
  bool placeholder_ = false;
};

}  // namespace engine
