#pragma once
// Game-wide tuning values, flags by which screens coordinate, the default opponent names and the
// names of some shared preference keys. Remote configuration overwrites the tuning values.

#include <optional>
#include <string>
#include <vector>

namespace game {

// The decoded opponent-name document: {"nameList": [...]}.
struct NameList {
  std::vector<std::string> nameList;
};

class GameConstant {
 public:
  // --- tuning (remote configuration may replace these) ---
  static inline bool ShouldGoToMainMenu = true;
  static inline int GoBackAfterLevel = 5;
  static inline bool ShowAdOnNothanks = true;
  static inline int popUpStartLevel = 5;
  static inline int popUplevelGap = 3;
  static inline int raceTimeMinutes = 60;
  static inline int raceLevels = 30;
  static inline int raceModeUnlockLevel = 3;
  static inline int HollowcarUnlockat = 15;
  static inline int Walkingcharactertut = 17;
  static inline int UnlockDoubleRoadat = 19;
  static const char* const kDefaultLocalNames;
  static inline std::string localNames = kDefaultLocalNames;
  // The names of localNames once parsed; empty (null) until then.
  static inline std::optional<std::vector<std::string>> localNamesProcessed;
  static inline std::string country = "Local";

  // --- coordination flags ---
  static inline bool comingBackFromGamePlay = false;
  static inline bool popUpRandom = true;
  static inline bool FUTshowing = false;
  static inline bool PopUpToShow = false;
  static inline bool bossLevel = false;

  // --- key and remote-configuration names ---
  static inline const std::string RaceTimeMinutes = "RaceTimeMinutes";
  static inline const std::string RaceLevels = "RaceLevels";
  static inline const std::string RaceModeUnlockLevel = "RaceModeUnlockLevel";
  static inline const std::string level = "level";
  static inline const std::string carTutorial = "carTutorial";
  static inline const std::string pedestrianTutorial = "pedestrianTutorial";
  static inline const std::string raceFree = "raceFree";

  // Every member back to its process-start value (a new process; tests).
  static void ResetToDefaults();
  // Decodes a name document; nullopt when it is not {"nameList": [strings]}.
  static std::optional<NameList> ParseNameList(const std::string& json);
};

// The hard boards' level numbers: 8, 14, 20, 26, 32, 37, 43, 48, 55, 60, 64.
bool IsBossLevelNumber(int levelNumber);
// 1-based position of a boss level in that list (8 → 1, 64 → 11), or 0.
int BossBoardNumber(int levelNumber);

}  // namespace game
