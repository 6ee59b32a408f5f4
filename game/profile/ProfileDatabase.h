#pragma once
// The profile's data: the avatars a player can pick (some locked until unlocked), the picture shown
// while none is chosen, the opponents' pictures, the display names of opponents and leaderboards,
// and the avatars' background colours. Pictures are glyphs of the game's icon font.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace game {

struct Avatar {
  int id = 0;  // its index in ProfileDatabase::Avatars
  std::string sprite;
  bool isUnlockedByDefault = false;
  bool isUnlockedWithRewardedVideo = false;
  glm::vec4 bgColor{1.0f};

  // Unlocked by default, or once "AvatarUnlocked" is 1 (one flag for every avatar that needs it).
  bool IsUnlocked() const;
  // Stores "AvatarUnlocked" as 1 or 0.
  static void SetUnlocked(bool unlocked);
};

struct ProfileDatabase {
  std::vector<Avatar> Avatars;
  std::string defaultAvatar;
  std::vector<std::string> avatars;
  std::vector<std::string> opponentAvatars;
  std::vector<std::string> names;
  std::vector<glm::vec4> avatarBgColors;

  // The game's own data.
  static const ProfileDatabase& Shipped();
};

}  // namespace game
