/*
 * Makes single-channel 16-bit samples from a clip name, a length and a rate. Synthesise zeroes a
 * float buffer, seeds the noise from the name and lets the matching voice fill it, or a short bell
 * when the table has no such name; Finish then fades the ends and scales the peak. Voices add into
 * the buffer, so layers may overlap and their gains matter only relative to each other. Resample
 * works on finished samples and shares no state with the rest.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <functional>
#include <span>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A small deterministic generator: every clip draws the same "random" events on every run.
class Noise {
 public:
  // The shifts and xors below turn zero into zero for ever, so a zero seed is replaced.
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 brings the state to 0..2 and the subtraction centres it: 3221225472 gives
    // 1.5 - 1 = 0.5.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }
  // Each draw advances the shared state, so adding or removing one in a voice changes every later
  // draw of that clip.
  float Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  uint32_t state_;
};

uint32_t HashName(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  // The cast stops bytes above 127 from sign-extending, so the hash does not depend on whether
  // char is signed.
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

// Resonant band-pass (constant peak gain) for formants and coloured noise.
class BandPass {
 public:
  BandPass(float centerHz, float q, float rate) { Tune(centerHz, q, rate); }
  // Sets the coefficients but leaves z1_ and z2_ alone, so a voice can sweep the filter while it
  // runs. The centre is capped below half the rate: at 8000 samples per second, 6000 Hz becomes
  // 3600.
  void Tune(float centerHz, float q, float rate) {
    const float w0 = kTwoPi * std::min(centerHz, rate * 0.45f) / rate;
    const float alpha = std::sin(w0) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0f * std::cos(w0) / a0;
    a2_ = (1.0f - alpha) / a0;
  }
  // The middle input coefficient of this filter is zero, so it is not stored. z1_ and z2_ carry
  // what past samples still owe to later ones.
  float Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = -a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

class LowPass {
 public:
  LowPass(float cutoffHz, float rate) { Tune(cutoffHz, rate); }
  // a_ is the share of the gap to the input closed per sample: a 900 Hz cutoff at 44100 gives
  // about 0.12.
  void Tune(float cutoffHz, float rate) { a_ = 1.0f - std::exp(-kTwoPi * cutoffHz / rate); }
  float Process(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

// The buffer a voice writes into, with the helpers every voice uses.
struct Buffer {
  std::vector<float> s;
  float rate;

  size_t Size() const { return s.size(); }
  float Seconds() const { return static_cast<float>(s.size()) / rate; }
  float Time(size_t i) const { return static_cast<float>(i) / rate; }
  // Times before zero become sample 0 and late ones the buffer's end, so a loop between two
  // indices stays in bounds and is empty when it starts past the end.
  size_t Index(float seconds) const {
    return std::min(s.size(), static_cast<size_t>(std::max(0.0f, seconds) * rate));
  }

  // A struck bell-like note from `start`: partials at the given ratios, higher ones dying sooner.
  void Bell(float start, float hz, float decay, float gain, std::span<const float> ratios = kBellRatios) {
    // Each partial's amplitude decays by a constant factor per sample; higher ones die sooner.
    std::array<float, 8> amp{};
    std::array<float, 8> fall{};
    std::array<float, 8> step{};
    // Only the first eight ratios are used, as many as the arrays hold.
    const size_t partials = std::min(ratios.size(), amp.size());
    float level = 1.0f;
    for (size_t k = 0; k < partials; ++k) {
      const float f = hz * ratios[k];
      // A partial this high would fold back as a false lower tone, so it is silenced. The level
      // still halves, which leaves the later partials as loud as before.
      amp[k] = f < rate * 0.45f ? level : 0.0f;
      // The first partial falls to 1/e in `decay` seconds; the fourth has the factor 1 + 0.8 * 3 =
      // 3.4 and dies 3.4 times as fast.
      fall[k] = std::exp(-(1.0f + 0.8f * static_cast<float>(k)) / (decay * rate));
      step[k] = kTwoPi * f / rate;
      level *= 0.5f;
    }
    // After eight decay times the slowest partial is down to e^-8, about 0.0003, so the note can
    // stop there without an audible cut.
    const size_t end = std::min(Size(), Index(start) + static_cast<size_t>(decay * 8.0f * rate));
    for (size_t i = Index(start), n = 0; i < end; ++i, ++n) {
      // n counts from the strike, so each partial begins at phase zero and the 2 ms ramp begins at
      // silence.
      const float attack = std::min(1.0f, static_cast<float>(n) / (0.002f * rate));
      float v = 0.0f;
      for (size_t k = 0; k < partials; ++k) {
        v += amp[k] * std::sin(step[k] * static_cast<float>(n));
        amp[k] *= fall[k];
      }
      s[i] += gain * attack * v;
    }
  }

  // A band-limited tone of up to `harmonics` partials with amplitudes 1/k^rolloff (odd ones only
  // when `oddOnly`), following a frequency curve and an envelope over [start, end).
  void Tone(float start, float end, const std::function<float(float)>& hz, const std::function<float(float)>& env,
            int harmonics, float rolloff, bool oddOnly = false) {
    std::array<float, 24> weight{};
    const int count = std::min(harmonics, static_cast<int>(weight.size()));
    // With a rolloff of 2 the third harmonic weighs 1/9.
    for (int k = 1; k <= count; ++k) weight[static_cast<size_t>(k - 1)] = 1.0f / std::pow(static_cast<float>(k), rolloff);
    float phase = 0.0f;
    const size_t last = Index(end);
    for (size_t i = Index(start); i < last; ++i) {
      const float t = Time(i) - start;
      const float f = hz(t);
      // The phase is summed step by step because hz may change over time; computing it as f * t
      // would make the wave jump.
      phase += kTwoPi * f / rate;
      // A whole turn less leaves every whole harmonic unchanged and keeps the float precise in
      // long tones.
      if (phase > kTwoPi) phase -= kTwoPi;
      float v = 0.0f;
      for (int k = 1; k <= count; k += oddOnly ? 2 : 1) {
        // Harmonics rise with k, so the first one too high ends the loop. The test runs per sample
        // because f moves.
        if (f * static_cast<float>(k) >= rate * 0.45f) break;
        v += weight[static_cast<size_t>(k - 1)] * std::sin(phase * static_cast<float>(k));
      }
      s[i] += env(t) * v;
    }
  }

  static constexpr std::array<float, 4> kBellRatios{1.0f, 2.0f, 3.01f, 4.23f};
};

// Attack-sustain-release shape of a played note of length `length`.
float NoteEnvelope(float t, float length, float attack, float release) {
  if (t < 0.0f || t >= length) return 0.0f;
  // The lowest of rise, full level and fall wins. A 0.15 s note with release 0.06 is at 0.03 /
  // 0.06 = 0.5 when t is 0.12. If attack and release overlap, the note never reaches 1.
  return std::min({1.0f, t / attack, (length - t) / release});
}

// --- the voices --------------------------------------------------------------------------------

void Click(Buffer& c, Noise& noise) {
  for (size_t i = 0; i < c.Size(); ++i) {
    const float t = c.Time(i);
    // Two short tones give the body, and noise that fades far faster gives the edge.
    c.s[i] += std::sin(kTwoPi * 1800.0f * t) * std::exp(-t / 0.010f) + 0.3f * std::sin(kTwoPi * 900.0f * t) * std::exp(-t / 0.02f) +
              0.5f * noise.Next() * std::exp(-t / 0.002f);
  }
}

void Crash(Buffer& c, Noise& noise) {
  // The impact (a noise burst closing down, a thud, a clank), then bits rattling down.
  LowPass body(4000.0f, c.rate);
  float thudPhase = 0.0f;
  static constexpr std::array<float, 3> kClank{620.0f, 1480.0f, 2370.0f};
  for (size_t i = 0; i < c.Size(); ++i) {
    const float t = c.Time(i);
    // The cutoff slides from 4000 Hz towards 500, so the burst starts bright and turns dull.
    body.Tune(500.0f + 3500.0f * std::exp(-t / 0.08f), c.rate);
    float v = 2.5f * body.Process(noise.Next()) * std::exp(-t / 0.15f);
    thudPhase += kTwoPi * (60.0f + 60.0f * std::exp(-t / 0.03f)) / c.rate;
    v += std::sin(thudPhase) * std::exp(-t / 0.12f);
    for (float f : kClank) v += 0.15f * std::sin(kTwoPi * f * t) * std::exp(-t / 0.08f);
    c.s[i] += v;
  }
  const float len = c.Seconds();
  for (int n = 0; n < 10; ++n) {
    // The inner max keeps the range in order for short clips: at 0.1 s, 0.075 would lie below
    // 0.08, so 0.09 is used.
    const float at = noise.Uniform(0.08f, std::max(0.09f, len * 0.75f));
    const float gain = noise.Uniform(0.2f, 0.5f);
    // A fresh filter per rattle starts with empty state, so none rings on into the next.
    BandPass rattle(noise.Uniform(2500.0f, 4500.0f), 3.0f, c.rate);
    for (size_t i = c.Index(at); i < c.Index(at + 0.04f); ++i) {
      c.s[i] += gain * 3.0f * rattle.Process(noise.Next()) * std::exp(-(c.Time(i) - at) / 0.01f);
    }
  }
}

void ColumnUnlock(Buffer& c, Noise& noise) {
  // Two 30 ms clicks, then the bell at 0.12 s; in a shorter clip whatever does not fit is cut off.
  for (float at : {0.0f, 0.07f}) {
    for (size_t i = c.Index(at); i < c.Index(at + 0.03f); ++i) {
      const float t = c.Time(i) - at;
      c.s[i] += (0.6f * std::sin(kTwoPi * 2500.0f * t) + 0.4f * noise.Next()) * std::exp(-t / 0.004f);
    }
  }
  c.Bell(0.12f, 1318.5f, 0.18f, 0.9f);
}

void EngineAway(Buffer& c, Noise& noise) {
  const float len = c.Seconds();
  LowPass rumble(900.0f, c.rate);
  LowPass grit(300.0f, c.rate);
  float phase = 0.0f;
  for (size_t i = 0; i < c.Size(); ++i) {
    const float t = c.Time(i);
    // u runs from 0 to 1 over the clip, so the rise from 45 to 115 Hz stretches with the length
    // asked for.
    const float u = t / len;
    // The engine revs up as the car pulls away, and recedes.
    const float f0 = 45.0f + 70.0f * std::pow(u, 0.7f);
    // Left unwrapped on purpose of the half-speed term below: taking off one turn would flip the
    // sign of sin(phase * 0.5).
    phase += kTwoPi * f0 / c.rate;
    float v = 0.0f;
    // An offset of 0.7k only shifts the whole wave by 0.7 radians, so this is still a sawtooth
    // built from eight harmonics.
    for (int k = 1; k <= 8; ++k) v += std::sin(phase * static_cast<float>(k) + 0.7f * static_cast<float>(k)) / static_cast<float>(k);
    v *= 0.8f + 0.2f * std::sin(phase * 0.5f);  // uneven firing
    v += 0.6f * grit.Process(noise.Next());
    const float env = std::min(1.0f, t / 0.08f) * (1.0f - 0.7f * u) * std::min(1.0f, (len - t) / (0.15f * len));
    c.s[i] += env * rumble.Process(v);
  }
}

void Shuffle(Buffer& c, Noise& noise) {
  // Riffles: bursts of card flicks speeding up, each followed by a soft bridge, to the end.
  float at = 0.02f;
  const float len = c.Seconds();
  while (at < len) {
    const float riffle = noise.Uniform(0.6f, 1.1f);
    // The flick rate climbs from 30 to 70 per second; halfway through a riffle the step is 1/50 s.
    for (float t = 0.0f; t < riffle && at + t < len; t += 1.0f / (30.0f + 40.0f * t / riffle)) {
      const float start = at + t;
      const float gain = noise.Uniform(0.4f, 1.0f);
      for (size_t i = c.Index(start); i < c.Index(start + 0.012f); ++i) {
        c.s[i] += gain * noise.Next() * std::exp(-(c.Time(i) - start) / 0.002f);
      }
    }
    at += riffle;
    BandPass whoosh(1800.0f, 1.2f, c.rate);
    const float bridge = 0.3f;
    for (size_t i = c.Index(at); i < c.Index(at + bridge); ++i) {
      const float t = c.Time(i) - at;
      // Half a sine wave lets the noise swell from silence and return to it within the bridge.
      c.s[i] += 0.8f * std::sin(3.14159f * t / bridge) * whoosh.Process(noise.Next());
    }
    // A round moves `at` on by at least 0.6 + 0.3 + 0.2 = 1.1 s, so the outer loop ends.
    at += bridge + noise.Uniform(0.2f, 0.5f);
  }
}

void HurtGrunt(Buffer& c, Noise& noise) {
  BandPass f1(650.0f, 5.0f, c.rate);
  BandPass f2(1080.0f, 6.0f, c.rate);
  BandPass breath(1500.0f, 2.0f, c.rate);
  float phase = 0.0f;
  for (size_t i = 0; i < c.Size(); ++i) {
    const float t = c.Time(i);
    // The pitch drops from 190 Hz towards 120, with up to 3 Hz of jitter for roughness.
    const float f0 = 120.0f + 70.0f * std::exp(-t / 0.15f) + 3.0f * noise.Next();
    phase += kTwoPi * f0 / c.rate;
    if (phase > kTwoPi) phase -= kTwoPi;
    const float saw = 1.0f - phase / 3.14159f;  // the voice's buzz, shaped by the formants
    // The decay starts at exp(0) = 1, so the level does not jump at 0.1 s.
    const float env = std::min(1.0f, t / 0.02f) * (t < 0.1f ? 1.0f : std::exp(-(t - 0.1f) / 0.12f));
    c.s[i] += env * (1.4f * f1.Process(saw) + 1.0f * f2.Process(saw) + 0.3f * breath.Process(noise.Next()));
  }
}

void Pop(Buffer& c, Noise& noise) {
  float phase = 0.0f;
  for (size_t i = 0; i < c.Size(); ++i) {
    const float t = c.Time(i);
    // The pitch falls from 1200 Hz towards 300 within a few hundredths of a second.
    phase += kTwoPi * (300.0f + 900.0f * std::exp(-t / 0.025f)) / c.rate;
    c.s[i] += std::sin(phase) * std::exp(-t / 0.05f) + 0.3f * noise.Next() * std::exp(-t / 0.001f);
  }
}

void Chime(Buffer& c, Noise&) {
  // A rising arpeggio that rings, over a soft shimmering chord.
  static constexpr std::array<float, 4> kNotes{1046.5f, 1318.5f, 1568.0f, 2093.0f};
  for (size_t n = 0; n < kNotes.size(); ++n) {
    c.Bell(0.1f * static_cast<float>(n), kNotes[n], n + 1 == kNotes.size() ? 0.5f : 0.25f, 0.7f);
  }
  const float len = c.Seconds();
  for (float hz : {1046.5f, 1318.5f, 1568.0f}) {
    // In a clip shorter than 0.3 s the tone has no samples, so the envelope's division by len -
    // 0.3 is not reached.
    c.Tone(0.3f, len, [hz](float) { return hz; },
           [len](float t) { return 0.08f * (0.7f + 0.3f * std::sin(kTwoPi * 6.0f * t)) * std::max(0.0f, 1.0f - t / (len - 0.3f)); }, 1,
           1.0f);
  }
}

// Brass: a bright harmonic tone with a quick swell.
void Brass(Buffer& c, float start, float length, float hz, float gain, bool vibrato) {
  // Vibrato waits 0.3 s so the note first settles, then moves the pitch by 0.6 per cent: about 3
  // Hz either way at 523.25 Hz.
  c.Tone(start, start + length,
         [hz, vibrato](float t) { return hz * (vibrato && t > 0.3f ? 1.0f + 0.006f * std::sin(kTwoPi * 5.5f * t) : 1.0f); },
         [length, gain](float t) { return gain * NoteEnvelope(t, length, 0.025f, 0.06f); }, 10, 1.1f);
}

void Fanfare(Buffer& c, Noise&) {
  for (float at : {0.0f, 0.18f, 0.36f}) Brass(c, at, 0.15f, 392.0f, 0.8f, false);
  // The held chord ends 0.1 s before the clip does: in a 2 s clip it lasts 1.35 s, from 0.55 to
  // 1.9. The minimum keeps the length positive in short clips.
  const float hold = std::max(0.2f, c.Seconds() - 0.65f);
  Brass(c, 0.55f, hold, 523.25f, 0.8f, true);
  Brass(c, 0.55f, hold, 659.25f, 0.5f, true);
}

void SadTrombone(Buffer& c, Noise&) {
  static constexpr std::array<float, 3> kSteps{392.0f, 370.0f, 349.2f};
  for (size_t n = 0; n < kSteps.size(); ++n) {
    const float hz = kSteps[n];
    // Notes start 0.23 s apart and last 0.22 s, which leaves a 10 ms gap between them.
    c.Tone(0.23f * static_cast<float>(n), 0.23f * static_cast<float>(n) + 0.22f, [hz](float) { return hz; },
           [](float t) { return 0.9f * NoteEnvelope(t, 0.22f, 0.02f, 0.05f); }, 9, 2.0f, true);
  }
  // The last note starts at 0.69 s, so this length ends it 10 ms before the clip's end.
  const float last = std::max(0.2f, c.Seconds() - 0.7f);
  c.Tone(0.69f, 0.69f + last, [](float t) { return 329.6f * (1.0f + 0.02f * std::sin(kTwoPi * 6.0f * t)); },
         [last](float t) { return 0.9f * NoteEnvelope(t, last, 0.02f, last * 0.6f); }, 9, 2.0f, true);
}

void RisingSparkle(Buffer& c, Noise& noise) {
  const float sweep = std::min(0.6f, c.Seconds() * 0.6f);
  // The exponential sweep from 300 to 1500 Hz rises by equal musical intervals in equal times:
  // halfway it is at about 671 Hz, not 900.
  c.Tone(0.0f, sweep, [sweep](float t) { return 300.0f * std::pow(5.0f, t / sweep); },
         [sweep](float t) { return 0.7f * NoteEnvelope(t, sweep, 0.05f, 0.15f); }, 2, 1.5f);
  for (int n = 0; n < 8; ++n) {
    c.Bell(noise.Uniform(0.3f, std::max(0.31f, c.Seconds() - 0.15f)), noise.Uniform(2000.0f, 4000.0f), 0.04f, 0.35f);
  }
}

void ChordBloom(Buffer& c, Noise&) {
  const float len = c.Seconds();
  for (float hz : {523.25f, 659.25f, 783.99f, 1046.5f}) {
    // The release takes 80 per cent of the clip, so the chord starts to fade after a fifth of it.
    c.Tone(0.0f, len, [hz](float) { return hz; },
           [len](float t) {
             return 0.3f * (0.75f + 0.25f * std::sin(kTwoPi * 7.0f * t)) * NoteEnvelope(t, len, 0.03f, len * 0.8f);
           },
           3, 1.5f);
  }
}

void IceFreeze(Buffer& c, Noise& noise) {
  const float len = c.Seconds();
  for (float hz : {2093.0f, 2217.5f, 2637.0f, 3136.0f}) {
    c.Tone(0.0f, len, [hz](float) { return hz; }, [len](float t) { return 0.22f * NoteEnvelope(t, len, 0.05f, len * 0.9f); }, 1, 1.0f);
  }
  BandPass whoosh(6000.0f, 1.5f, c.rate);
  for (size_t i = 0; i < c.Size(); ++i) {
    const float t = c.Time(i);
    // Retuning each sample keeps the filter's state, so the noise glides from 6000 Hz towards 1500
    // without a break.
    whoosh.Tune(1500.0f + 4500.0f * std::exp(-t / 0.25f), 1.5f, c.rate);
    c.s[i] += 0.6f * whoosh.Process(noise.Next()) * std::exp(-t / 0.3f) + 0.5f * std::sin(kTwoPi * 110.0f * t) * std::exp(-t / 0.2f);
  }
}

void MagnetHum(Buffer& c, Noise&) {
  const float len = c.Seconds();
  // The base pitch climbs from 110 to 165 Hz over the clip while a 7 Hz wobble bends it by 6 per
  // cent.
  c.Tone(0.0f, len, [len](float t) { return (110.0f + 55.0f * t / len) * (1.0f + 0.06f * std::sin(kTwoPi * 7.0f * t)); },
         [len](float t) { return 0.6f * NoteEnvelope(t, len, 0.1f, len * 0.3f); }, 9, 1.0f, true);
}

void CoinShower(Buffer& c, Noise& noise) {
  static constexpr std::array<float, 4> kPitches{2637.0f, 2960.0f, 3136.0f, 3520.0f};
  // Strikes stop 0.2 s before the end where possible, so the last coins can ring: a 0.5 s clip
  // spreads them over 0.3 s, a 1 s clip over 0.6.
  const float spread = std::max(0.05f, std::min(0.6f, c.Seconds() - 0.2f));
  for (int n = 0; n < 14; ++n) {
    const float at = noise.Uniform(0.0f, spread);
    // A draw can reach its upper bound, so 3.99 rather than 4 keeps the truncated index within
    // 0..3.
    const float hz = kPitches[static_cast<size_t>(noise.Uniform(0.0f, 3.99f))];
    c.Bell(at, hz, noise.Uniform(0.06f, 0.1f), noise.Uniform(0.4f, 1.0f));
  }
}

void CoinPickup(Buffer& c, Noise&) {
  // The classic two-note coin: a short B5, then a ringing E6.
  c.Tone(0.0f, 0.06f, [](float) { return 987.8f; }, [](float t) { return NoteEnvelope(t, 0.06f, 0.002f, 0.01f); }, 3, 1.0f, true);
  // Starts where the first note ends, with a 2 ms rise in place of a sudden onset.
  c.Tone(0.06f, c.Seconds(), [](float) { return 1318.5f; }, [](float t) { return std::min(1.0f, t / 0.002f) * std::exp(-t / 0.07f); }, 3,
         1.0f, true);
}

void CoinDing(Buffer& c, Noise&) {
  // Ratios that are not whole multiples make the strike sound metallic rather than like a sung or
  // blown note.
  static constexpr std::array<float, 3> kRatios{1.0f, 2.76f, 5.4f};
  c.Bell(0.0f, 1760.0f, 0.08f, 1.0f, kRatios);
}

void Blip(Buffer& c, float hz) {
  // A third of the length lets a short clip's note fade in time: 0.3 s gives a decay of 0.1.
  const float decay = std::min(0.15f, c.Seconds() / 3.0f);
  c.Bell(0.0f, hz, decay, 1.0f);
}

using VoiceFn = void (*)(Buffer&, Noise&);

struct Voice {
  std::string_view name;
  VoiceFn make;
};

// Names match exactly, case and spaces included. A new voice needs a row and a larger array size;
// a size set too large would leave an empty name with a null function.
constexpr std::array<Voice, 17> kVoices{{
    {"ui_click", Click},
    {"Vehicle Action -_2_1", Crash},
    {"columnunlock", ColumnUnlock},
    {"car drive away", EngineAway},
    {"Packs Shuffling", Shuffle},
    {"MaleHurt", HurtGrunt},
    {"Panel Pop", Pop},
    {"finish", Chime},
    {"Trumpets 2", Fanfare},
    {"LevelFailSound", SadTrombone},
    {"UnlockPowerup", RisingSparkle},
    {"PowerUpsUnlocking", ChordBloom},
    {"Time Freeze", IceFreeze},
    {"Magnet PowerUp", MagnetHum},
    {"CashScattering", CoinShower},
    {"CashPick", CoinPickup},
    {"NewSingleSound", CoinDing},
}};

// Evaluated at compile time from kVoices, so KnownClips lists the same names in the same order.
constexpr std::array<std::string_view, kVoices.size()> NamesOf() {
  std::array<std::string_view, kVoices.size()> names{};
  for (size_t i = 0; i < kVoices.size(); ++i) names[i] = kVoices[i].name;
  return names;
}
constexpr std::array<std::string_view, kVoices.size()> kNames = NamesOf();

const Voice* FindVoice(std::string_view name) {
  for (const Voice& v : kVoices) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

// Shapes the ends so the sound starts and stops without a click, then scales it to the common
// peak.
std::vector<int16_t> Finish(Buffer& c) {
  const size_t n = c.Size();
  // Each fade takes at most a quarter of the samples, so the two never overlap. At 44100 they are
  // 44 and 220 samples; with fewer than four samples both are 0 and the loops, with their
  // divisions, do not run.
  const size_t fadeIn = std::min(n / 4, static_cast<size_t>(0.001f * c.rate));
  const size_t fadeOut = std::min(n / 4, static_cast<size_t>(0.005f * c.rate));
  for (size_t i = 0; i < fadeIn; ++i) c.s[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
  // Counts back from the end, so the very last sample becomes exactly zero.
  for (size_t i = 0; i < fadeOut; ++i) c.s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
  float peak = 0.0f;
  for (float v : c.s) peak = std::max(peak, std::abs(v));
  // The peak is measured after the fades, so they cannot lower the final level. A silent buffer
  // gets gain 0 instead of a division by zero.
  const float gain = peak > 0.0f ? ClipSynth::kPeak / peak : 0.0f;
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lround(std::clamp(c.s[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return out;
}

}  // namespace

std::vector<int16_t> ClipSynth::Synthesise(std::string_view clipName, double lengthSeconds, int sampleRate) {
  assert(sampleRate > 0 && "a sample rate is positive");
  // The negated comparison also turns away NaN, which is not greater than anything.
  if (!(lengthSeconds > 0.0) || !std::isfinite(lengthSeconds)) return {};
  Buffer c;
  c.rate = static_cast<float>(sampleRate);
  c.s.assign(static_cast<size_t>(std::llround(lengthSeconds * sampleRate)), 0.0f);
  // A very short length can round to no samples: 0.00001 s at 44100 is 0.44, so 0.
  if (c.s.empty()) return {};
  Noise noise(HashName(clipName));
  if (const Voice* v = FindVoice(clipName)) {
    v->make(c, noise);
  } else {
    // The name picks a whole pitch from 400 to 1199 Hz, so different unknown names mostly sound
    // different.
    Blip(c, 400.0f + static_cast<float>(HashName(clipName) % 800u));
  }
  return Finish(c);
}

std::span<const std::string_view> ClipSynth::KnownClips() { return kNames; }

bool ClipSynth::HasVoice(std::string_view clipName) { return FindVoice(clipName) != nullptr; }

std::vector<int16_t> ClipSynth::Resample(std::span<const int16_t> samples, float pitch) {
  assert(pitch > 0.0f && "a pitch is positive");
  if (samples.empty()) return {};
  // Rounds up so the tail is kept: 100 samples at pitch 1.5 give 67. A pitch above 1 shortens the
  // sound and one below 1 lengthens it.
  const size_t n = static_cast<size_t>(std::ceil(static_cast<double>(samples.size()) / pitch));
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    // Computed from i rather than summed, so rounding errors do not build up over a long clip.
    const double at = static_cast<double>(i) * pitch;
    const size_t j = static_cast<size_t>(at);
    const double frac = at - static_cast<double>(j);
    // The last sample is repeated past the end. In the example above, i = 66 reads position 99,
    // the last sample, and its neighbour 100 is held at 99.
    const double a = samples[std::min(j, samples.size() - 1)];
    const double b = samples[std::min(j + 1, samples.size() - 1)];
    out[i] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
  }
  return out;
}

}  // namespace engine
