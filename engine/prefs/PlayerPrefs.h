#pragma once
// The game's preferences store, reached from anywhere in the game. The app points it at the
// player's store on disk at start-up; until then, and in tests and headless commands, it is an
// in-memory store, so nothing touches a player's progress by accident.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"

namespace engine {

class PlayerPrefs {
 public:
  // The store in use (never null).
  static Prefs& Store();
  // Uses `store` from now on (null: back to a fresh in-memory store). The caller keeps it alive.
  static void Use(Prefs* store);

  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0) { return Store().GetFloat(key, defaultValue); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void Save() { Store().Save(); }

  // The writes made while one lives reach the disk together (see Prefs::BeginGroup): for a change
  // that is only right whole, such as a purchase's grant and the mark that it was granted.
  class Group {
   public:
    Group() : store_(&Store()) { store_->BeginGroup(); }
    ~Group() { store_->EndGroup(); }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    Prefs* store_;  // the store it began on, even if another comes into use meanwhile
  };
};

}  // namespace engine
