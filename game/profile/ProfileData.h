#pragma once
// The player's profile as stored: display name, chosen avatar, world rank and match statistics,
// and the profile data (avatars, display names) every screen draws from. One lives for the whole
// run: the first created becomes the instance and survives scene loads, later ones remove their
// own object. Code that runs without one (tools, tests) gets the shipped data.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceRegistry.h"
#include "game/profile/ProfileDatabase.h"

namespace game {

class ProfileData : public engine::Component, public engine::InstanceRegistry<ProfileData> {
 public:
  ProfileDatabase profileDatabase = ProfileDatabase::Shipped();

  // The instance's data, or the shipped data when there is no instance.
  static const ProfileDatabase& Database();

  // "PlayerName": "You" until the player names itself (written on first read).
  static std::string PlayerName();
  static void SetPlayerName(const std::string& name);
  // "PlayerAvatarId": -1 while none is chosen.
  static int PlayerAvatarId();
  static void SetPlayerAvatarId(int id);
  // "PlayerRank": 200 until the result panel lowers it (written on first read).
  static int PlayerRank();
  static void SetPlayerRank(int rank);
  static int TotalMatches();
  static void SetTotalMatches(int value);
  static int Wins();
  static void SetWins(int value);
  static int Loses();
  static void SetLoses(int value);
  // The chosen avatar's picture; the default picture while none is chosen, and for a stored id
  // that names no avatar.
  static std::string playerAvatar();
  // Wins over matches played, in percent: 0 while nothing was won or played, never past 0-100.
  static float WinPercentage();

  // Replaces the display names with a JSON array of strings. A document that does not parse logs
  // "Failed to parse names JSON: " and the reason; a list that cannot be drawn from (too short,
  // empty or repeated names, the player's "You") logs why. Either way the old list stays.
  // True when the list was replaced.
  bool OverrideNamesList(const std::string& jsonNames);

 protected:
  void Awake() override;
};

}  // namespace game
