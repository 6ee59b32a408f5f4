/*
 * Builds a clip, asserting in debug builds that its length is finite and above zero.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, double length) : name_(std::move(name)), length_(length) {
  assert(std::isfinite(length) && length > 0 && "a clip lasts a positive number of seconds");
}

}  // namespace engine
