#pragma once
// Plays what the headless audio model starts, through SDL_mixer. The model stays the truth; the
// output follows it once per rendered frame:
//   - AudioManager plays and one-shots, from the AudioLog entries recorded since the last Pump,
//     fire and forget (volume, pitch, start offset, loop as recorded). Turning the AudioManager's
//     switch off silences the manager's sounds that are still playing.
//   - AudioSources, from their state: a (re)started clip starts from the source's position, a
//     paused one pauses, a stopped, ended, disabled or destroyed one stops; volume and mute are
//     followed every Pump (a fade-out is heard as it goes). Sources ignore the switch, as in the
//     model: the game asks AllowsAudio() before playing them.
// Pitch is approximate (clips are resampled at pitches rounded to 1/20 and a pitch changed while
// playing is heard from the next start); a looping clip always loops from its start. At most a
// few starts of one clip per Pump are played, so a burst of coin sounds does not clip.
//
// No sound device is normal (a server, a container): Init falls back to SDL's dummy driver and
// the game runs silently. Main thread only.
//
// Usage: AudioOutput audio; audio.Init();  then audio.Pump(world) once per rendered frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/frontend/audio/ClipBank.h"

struct Mix_Chunk;

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace engine::frontend {

class AudioOutput {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kStartsPerClipPerPump = 3;

  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default sound device, or else the dummy one (logged as a warning). Makes the
  // sounds of the game's registered clips up front, so the first play of each does not stall a
  // frame. Returns whether a device is open; when even the dummy one fails (logged as an error)
  // Pump does nothing, and the game goes on.
  bool Init();
  void Shutdown();
  void Pump(const World& world);

  bool IsOpen() const { return open_; }
  // Open on the dummy driver: sounds play, nobody hears them.
  bool IsSilent() const { return silent_; }
  // Channels sounding (or paused) now.
  int Voices() const;
  // Sounds started since Init.
  uint64_t Started() const { return started_; }

 private:
  struct Voice {
    uint64_t owner = 0;                // the play that holds the channel
    std::unique_ptr<Mix_Chunk> tail;   // the chunk from a start offset, pointing into the bank's
    bool fromManager = false;
  };
  struct Tracked {
    const AudioSource* source = nullptr;
    std::weak_ptr<const bool> life;  // the source's object, so a reused address is not mistaken
    uint64_t serial = 0;
    int channel = -1;
    uint64_t owner = 0;
    bool paused = false;
    bool seen = false;
  };

  // Starts a clip on a free channel; -1 when nothing was started.
  int Start(const std::string& clip, float volume, float pitch, double offset, bool loop, bool fromManager);
  bool Holds(const Tracked& t) const;
  void FollowSource(const AudioSource& source, Tracked& t);

  ClipBank bank_;
  std::vector<Voice> voices_;
  std::vector<Tracked> tracked_;
  uint64_t lastSequence_ = 0;
  uint64_t nextOwner_ = 1;
  uint64_t started_ = 0;
  bool switchWasOn_ = true;
  bool open_ = false;
  bool silent_ = false;
};

}  // namespace engine::frontend
