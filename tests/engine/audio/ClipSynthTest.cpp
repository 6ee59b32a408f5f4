// The synthesised clips: every clip the game plays has a sound of its own, of the registered
// length, audible, free of clicks at its ends, and different from every other.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/World.h"
#include "game/flow/SoundController.h"

namespace engine {
namespace {

constexpr int kRate = ClipSynth::kSampleRate;

// What a listener would tell apart: how bright it is (zero crossings per second) and how its
// loudness moves over the clip (RMS in 16 windows, relative to the loudest).
struct Fingerprint {
  double crossingsPerSecond = 0;
  std::array<double, 16> envelope{};
};

// Needs at least one sample, because the crossing rate divides by the sample count. A crossing is
// a change between negative and non-negative, so a run of zeros after positive samples adds none.
// A steady 440 Hz tone scores about 880 crossings per second.
Fingerprint FingerprintOf(const std::vector<int16_t>& s) {
  Fingerprint f;
  size_t crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  f.crossingsPerSecond = static_cast<double>(crossings) * kRate / static_cast<double>(s.size());
  double loudest = 0;
  for (size_t w = 0; w < f.envelope.size(); ++w) {
    // Multiplying before dividing lets the windows meet without gaps and cover every sample even
    // when the length is not a multiple of 16. With 3528 samples the first two windows are 0 to
    // 220 and 220 to 441.
    const size_t begin = s.size() * w / f.envelope.size();
    const size_t end = s.size() * (w + 1) / f.envelope.size();
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
    // A clip of fewer than 16 samples leaves some windows empty; they count as silent instead of
    // dividing by zero.
    f.envelope[w] = end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0;
    loudest = std::max(loudest, f.envelope[w]);
  }
  // Scaling to the loudest window removes overall volume, so two clips cannot pass as different
  // just by being louder or softer. A silent clip keeps an envelope of zeros.
  for (double& e : f.envelope) e = loudest > 0 ? e / loudest : 0;
  return f;
}

// Adds the relative gap in crossing rate to the mean gap between envelopes, each between 0 and 1.
// Rates of 1000 and 800 give 0.2, and envelopes 0.1 apart on average bring the result to 0.3. The
// floor of 1.0 in the divisor avoids 0/0 when neither clip crosses zero.
double Difference(const Fingerprint& a, const Fingerprint& b) {
  double d = std::abs(a.crossingsPerSecond - b.crossingsPerSecond) /
             std::max({a.crossingsPerSecond, b.crossingsPerSecond, 1.0});
  for (size_t w = 0; w < a.envelope.size(); ++w) d += std::abs(a.envelope[w] - b.envelope[w]) / a.envelope.size();
  return d;
}

// The result is a fraction of full scale: a clip holding 16384 throughout gives 0.5. An empty clip
// gives 0.
double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

class ClipSynthTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite; the lookups through AudioClips::Find depend on
  // this registration.
  static void SetUpTestSuite() { game::SoundController::RegisterClips(); }

  // Every voice at the length the game registers for it.
  static std::map<std::string, std::vector<int16_t>> GameClips() {
    std::map<std::string, std::vector<int16_t>> clips;
    for (std::string_view name : ClipSynth::KnownClips()) {
      const AudioClip* clip = AudioClips::Find(name);
      if (!clip) {
        // Records a failure without stopping, so the remaining clips are still synthesised and
        // checked.
        ADD_FAILURE() << "'" << name << "' has a voice but the game does not register it";
        continue;
      }
      clips[std::string(name)] = ClipSynth::Synthesise(name, clip->Length());
    }
    return clips;
  }
};

TEST_F(ClipSynthTest, EveryEffectTheGamePlaysHasAVoice) {
  World world;
  auto& sound = world.CreateObject("SoundController").AddComponent<game::SoundController>();
  // The log is reached through static calls and so is not tied to this test; clearing it keeps
  // earlier entries out of the count below.
  AudioLog::Clear();
  AudioManager::SetPlaySound(true);
  sound.ButtonClickSound();
  sound.VehicleHitSound();
  sound.CashGamePlaySound();
  sound.CarDriveAway();
  sound.PacksShufflingSound(3);
  sound.MaleHurtound();
  sound.PanelPopUpSound();
  sound.LevelSuccessSound();
  sound.LevelCompleteSound();
  sound.LevelFailedSound();
  sound.TrumpetsSound();
  sound.PowerUpsUnlockingSound();
  sound.PowerUpsUnlockingReachedSound();
  sound.TimeFreezePowerUpSound();
  sound.MagnetPowerUpSound();
  sound.CashScatteringSound();
  sound.CashPickSound();
  sound.CoinPickSound();
  // One entry for each of the 18 calls above. The hard assertion also keeps the loop below from
  // passing on an empty log.
  ASSERT_EQ(AudioLog::Entries().size(), 18u);
  for (const AudioLogEntry& e : AudioLog::Entries()) EXPECT_TRUE(ClipSynth::HasVoice(e.clip)) << e.clip;
}

TEST_F(ClipSynthTest, ClipsLastTheirLengthAreAudibleAndEndQuietly) {
  for (const auto& [name, pcm] : GameClips()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pcm.size(), static_cast<size_t>(std::llround(AudioClips::Find(name)->Length() * kRate)));
    EXPECT_GT(Rms(pcm), 0.03);
    // Compares magnitudes, so the peak may be of either sign. The int parameters keep -32768
    // representable when its sign is flipped.
    const auto peak = std::abs(*std::max_element(pcm.begin(), pcm.end(), [](int a, int b) { return std::abs(a) < std::abs(b); }));
    EXPECT_NEAR(peak, ClipSynth::kPeak * 32767, 2);
    // No click: the ends are silent and ramp over the first and last quarter millisecond.
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm.back(), 0);
    const int ramp = static_cast<int>(0.25 * ClipSynth::kPeak * 32767);
    // At 44100 samples per second a quarter millisecond is 11.025 samples, hence eleven from each
    // end, each held to a quarter of the peak.
    for (size_t i = 0; i < 11; ++i) {
      EXPECT_LE(std::abs(pcm[i]), ramp) << i;
      EXPECT_LE(std::abs(pcm[pcm.size() - 1 - i]), ramp) << i;
    }
  }
}

TEST_F(ClipSynthTest, NoTwoClipsSoundAlike) {
  const auto clips = GameClips();
  std::vector<std::pair<std::string, Fingerprint>> prints;
  for (const auto& [name, pcm] : clips) prints.emplace_back(name, FingerprintOf(pcm));
  // Starting j after i compares each pair once and never a clip with itself.
  for (size_t i = 0; i < prints.size(); ++i) {
    for (size_t j = i + 1; j < prints.size(); ++j) {
      EXPECT_GT(Difference(prints[i].second, prints[j].second), 0.15)
          << prints[i].first << " and " << prints[j].first << " sound alike";
    }
  }
}

TEST_F(ClipSynthTest, LengthsRatesAndUnknownNames) {
  struct Case {
    const char* name;
    double seconds;
    int rate;
    size_t samples;
  };
  // The sample count is seconds times rate, such as 0.08 * 44100 = 3528. Zero and negative lengths
  // give no samples, and an unknown name still gives an audible clip.
  const Case cases[] = {
      {"ui_click", 0.08, 44100, 3528},  {"ui_click", 0.5, 48000, 24000},       {"finish", 1.5, 22050, 33075},
      {"test: unknown", 0.3, 44100, 13230}, {"ui_click", 0.0, 44100, 0}, {"ui_click", -1.0, 44100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.seconds) + " s at " + std::to_string(c.rate));
    const auto pcm = ClipSynth::Synthesise(c.name, c.seconds, c.rate);
    EXPECT_EQ(pcm.size(), c.samples);
    if (!pcm.empty()) {
      EXPECT_GT(Rms(pcm), 0.02);
    }
  }
  // Same name, same samples; different unknown names, different blips.
  EXPECT_EQ(ClipSynth::Synthesise("Panel Pop", 0.25), ClipSynth::Synthesise("Panel Pop", 0.25));
  EXPECT_FALSE(ClipSynth::HasVoice("test: unknown"));
  EXPECT_NE(ClipSynth::Synthesise("test: a", 0.2), ClipSynth::Synthesise("test: b", 0.2));
}

TEST_F(ClipSynthTest, ResamplingChangesSpeedAndPitch) {
  const auto pcm = ClipSynth::Synthesise("Trumpets 2", 2.0);
  const Fingerprint base = FingerprintOf(pcm);
  for (float pitch : {0.5f, 1.5f, 2.0f}) {
    SCOPED_TRACE(pitch);
    const auto moved = ClipSynth::Resample(pcm, pitch);
    // The length shrinks as the pitch rises and is rounded up: 88200 samples become 58800 at pitch
    // 1.5 and 176400 at 0.5.
    EXPECT_EQ(moved.size(), static_cast<size_t>(std::ceil(pcm.size() / pitch)));
    // Played at the same rate, the shorter clip packs its crossings closer together, so the ratio
    // of rates should equal the pitch. The 5% margin is relative: pitch 2 accepts 1.9 to 2.1.
    EXPECT_NEAR(FingerprintOf(moved).crossingsPerSecond / base.crossingsPerSecond, pitch, 0.05 * pitch);
  }
  EXPECT_EQ(ClipSynth::Resample(pcm, 1.0f), pcm);
}

}  // namespace
}  // namespace engine
