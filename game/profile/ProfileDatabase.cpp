#include "game/profile/ProfileDatabase.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

bool Avatar::IsUnlocked() const {
  return engine::PlayerPrefs::GetInt("AvatarUnlocked", 0) == 1 || isUnlockedByDefault;
}

void Avatar::SetUnlocked(bool unlocked) { engine::PlayerPrefs::SetInt("AvatarUnlocked", unlocked ? 1 : 0); }

namespace {

ProfileDatabase Build() {
  ProfileDatabase db;
  db.defaultAvatar = "\uf007";  // a plain figure
  // Cars, animals and things of the road trip: paw, bug, leaf, bolt, rocket, gamepad, moon, sun,
  // plane, car, coffee, tree.
  db.avatars = {"\uf1b0", "\uf188", "\uf06c", "\uf0e7", "\uf135", "\uf11b",
                "\uf186", "\uf185", "\uf072", "\uf1b9", "\uf0f4", "\uf1bb"};
  db.opponentAvatars = {"\uf1b0", "\uf188", "\uf06c", "\uf0e7", "\uf135", "\uf11b", "\uf186", "\uf185"};
  db.avatarBgColors = {{0.95f, 0.45f, 0.35f, 1.0f}, {0.98f, 0.74f, 0.25f, 1.0f}, {0.40f, 0.78f, 0.45f, 1.0f},
                       {0.30f, 0.65f, 0.95f, 1.0f}, {0.62f, 0.45f, 0.92f, 1.0f}, {0.95f, 0.50f, 0.75f, 1.0f}};
  for (size_t i = 0; i < db.avatars.size(); ++i) {
    Avatar a;
    a.id = static_cast<int>(i);
    a.sprite = db.avatars[i];
    // The first eight are free; the last four are unlocked by watching a rewarded video.
    a.isUnlockedByDefault = i < 8;
    a.isUnlockedWithRewardedVideo = i >= 8;
    a.bgColor = db.avatarBgColors[i % db.avatarBgColors.size()];
    db.Avatars.push_back(a);
  }
  db.names = {"Mia",        "Leo",         "Ava Stone",  "Noah Park",  "Zoe",       "Kai",         "Luna Reyes",
              "Ethan Cole", "Nora",        "Ravi Shah",  "Ines Moreau", "Jonas",    "Aiko",        "Mateo Cruz",
              "Freya",      "Omar Haddad", "Lena Vogel", "Sam Okafor", "Yuki",      "Priya Nair",  "TurboTess",
              "LaneChanger", "HonkIfHappy", "RushHourRex", "ParkItPete", "GreenLight", "Zipline",   "RoadRunner9",
              "Nils",       "Chloe Martin", "Tomas Silva", "Hana Kim",  "Diego",     "Elif Yilmaz", "Marta Nowak"};
  return db;
}

}  // namespace

const ProfileDatabase& ProfileDatabase::Shipped() {
  static const ProfileDatabase db = Build();
  return db;
}

}  // namespace game
