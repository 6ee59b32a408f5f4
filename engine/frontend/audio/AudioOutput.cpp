#include "engine/frontend/audio/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine::frontend {
namespace {

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(ClipSynth::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

bool SameObject(const std::weak_ptr<const bool>& a, const std::weak_ptr<const bool>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() { Shutdown(); }

bool AudioOutput::Init() {
  if (open_) return true;
  if (!OpenDevice()) {
    LogWarning(std::string("No sound device (") + SDL_GetError() + "); the game plays silently");
    // The dummy driver takes the sound and drops it, so everything downstream runs as usual.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!OpenDevice()) {
      LogError(std::string("Sound is off: not even the dummy audio driver opens (") + SDL_GetError() + ")");
      return false;
    }
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  silent_ = driver && std::string_view(driver) == "dummy";

  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  bank_.Open(rate, format, channels);
  Mix_AllocateChannels(kChannels);
  voices_.clear();
  voices_.resize(kChannels);
  tracked_.clear();
  for (std::string_view name : ClipSynth::KnownClips()) {
    if (const AudioClip* clip = AudioClips::Find(name)) bank_.Get(name, clip->Length(), 1.0f);
  }
  // Plays recorded before the output existed are history, not something to play now.
  const std::span<const AudioLogEntry> entries = AudioLog::Entries();
  lastSequence_ = entries.empty() ? 0 : entries.back().stamp.sequence;
  switchWasOn_ = AudioManager::IsPlaySound();
  open_ = true;
  LogInfo(std::string("Sound: ") + (driver ? driver : "?") + ", " + std::to_string(rate) + " Hz, " +
          std::to_string(channels) + " channels");
  return true;
}

void AudioOutput::Shutdown() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  tracked_.clear();
  voices_.clear();
  bank_.Clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

int AudioOutput::Voices() const {
  if (!open_) return 0;
  int n = 0;
  for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch) n += Mix_Playing(ch) != 0;
  return n;
}

int AudioOutput::Start(const std::string& clip, float volume, float pitch, double offset, bool loop, bool fromManager) {
  if (!(pitch > 0.0f)) return -1;  // a source at pitch 0 stands still
  const AudioClip* registered = AudioClips::Find(clip);
  const double length = registered ? registered->Length() : AudioClips::kDefaultLength;
  Mix_Chunk* whole = bank_.Get(clip, length, pitch);
  if (!whole) return -1;

  // A start offset (a resumed source, a clip begun part-way in) plays the rest of the chunk.
  // Loops go round the whole clip, so they start at its beginning.
  std::unique_ptr<Mix_Chunk> tail;
  Mix_Chunk* chunk = whole;
  if (offset > 0.0 && !loop) {
    const int frameBytes = bank_.FrameBytes();
    const double frames = std::floor(offset / pitch * bank_.Rate());
    const double skip = frames * frameBytes;
    if (skip >= static_cast<double>(whole->alen)) return -1;  // nothing left to hear
    tail = std::make_unique<Mix_Chunk>();
    tail->allocated = 0;
    tail->abuf = whole->abuf + static_cast<size_t>(skip);
    tail->alen = whole->alen - static_cast<Uint32>(skip);
    tail->volume = MIX_MAX_VOLUME;
    chunk = tail.get();
  }
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(voices_.size())) return -1;  // every channel is busy
  Mix_Volume(channel, MixVolume(volume));
  Voice& voice = voices_[static_cast<size_t>(channel)];
  voice.owner = nextOwner_++;
  voice.tail = std::move(tail);  // the channel's previous sound has ended: its tail can go
  voice.fromManager = fromManager;
  ++started_;
  return channel;
}

bool AudioOutput::Holds(const Tracked& t) const {
  return t.channel >= 0 && voices_[static_cast<size_t>(t.channel)].owner == t.owner && Mix_Playing(t.channel);
}

void AudioOutput::FollowSource(const AudioSource& source, Tracked& t) {
  const float volume = source.mute ? 0.0f : source.volume;  // muted: it plays on, unheard
  if (source.IsPlaying()) {
    if (t.serial != source.PlaySerial()) {  // started, restarted, or resumed by Play
      if (Holds(t)) Mix_HaltChannel(t.channel);
      t.serial = source.PlaySerial();
      t.paused = false;
      t.channel = source.clip ? Start(source.clip->Name(), volume, source.pitch, source.time, source.loop, false) : -1;
      t.owner = t.channel >= 0 ? voices_[static_cast<size_t>(t.channel)].owner : 0;
      return;
    }
    if (!Holds(t)) return;  // its sound ran out a little before the model's (or never started)
    if (t.paused) {
      Mix_Resume(t.channel);
      t.paused = false;
    }
    Mix_Volume(t.channel, MixVolume(volume));
  } else if (source.IsPaused()) {
    if (Holds(t) && !t.paused) {
      Mix_Pause(t.channel);
      t.paused = true;
    }
  } else if (Holds(t)) {
    Mix_HaltChannel(t.channel);
  }
}

void AudioOutput::Pump(const World& world) {
  if (!open_) return;

  const bool on = AudioManager::IsPlaySound();
  if (!on && switchWasOn_) {
    for (int ch = 0; ch < static_cast<int>(voices_.size()); ++ch) {
      if (voices_[static_cast<size_t>(ch)].fromManager && Mix_Playing(ch)) Mix_HaltChannel(ch);
    }
  }
  switchWasOn_ = on;

  // Fire-and-forget plays since the last pump. Plain source plays are recorded too; those are
  // followed from the sources' state below instead.
  std::vector<std::pair<std::string_view, int>> starts;  // per clip this pump
  for (const AudioLogEntry& e : AudioLog::Entries()) {
    if (e.stamp.sequence <= lastSequence_) continue;
    lastSequence_ = e.stamp.sequence;
    if (!e.fromManager && !e.oneShot) continue;
    if (e.muted || (e.fromManager && !on)) continue;
    auto it = std::find_if(starts.begin(), starts.end(), [&](const auto& s) { return s.first == e.clip; });
    if (it == starts.end()) it = starts.insert(starts.end(), {e.clip, 0});
    if (++it->second > kStartsPerClipPerPump) continue;
    Start(e.clip, e.volume, e.pitch, e.offset, e.loop, e.fromManager);
  }

  for (Tracked& t : tracked_) t.seen = false;
  for (const AudioSource* source : world.FindObjectsOfType<AudioSource>()) {
    auto it = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& t) { return t.source == source; });
    if (it != tracked_.end() && !SameObject(it->life, source->gameObject().Lifetime())) {
      // Another source at the address of one that is gone.
      if (Holds(*it)) Mix_HaltChannel(it->channel);
      tracked_.erase(it);
      it = tracked_.end();
    }
    if (it == tracked_.end()) {
      if (!source->IsPlaying()) continue;
      Tracked t;
      t.source = source;
      t.life = source->gameObject().Lifetime();
      t.serial = source->PlaySerial() - 1;  // so it starts now, where the source is
      it = tracked_.insert(tracked_.end(), std::move(t));
    }
    it->seen = true;
    FollowSource(*source, *it);
  }
  // Sources that are gone or inactive (not found above) stop; so does what no longer plays.
  std::erase_if(tracked_, [this](const Tracked& t) {
    if (t.seen && (t.source->IsPlaying() || t.source->IsPaused())) return false;
    if (Holds(t)) Mix_HaltChannel(t.channel);
    return true;
  });
}

}  // namespace engine::frontend
