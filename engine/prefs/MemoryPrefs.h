#pragma once
// Preferences held in memory only: for tests, for headless commands that must never touch a
// player's progress, and as the read cache (and last-resort fallback) of the SQLite store.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/prefs/Prefs.h"

namespace engine {

class MemoryPrefs final : public Prefs {
 public:
  MemoryPrefs() = default;
  MemoryPrefs(const MemoryPrefs&) = default;
  MemoryPrefs& operator=(const MemoryPrefs&) = default;

 protected:
  int32_t DoGetInt(std::string_view key, int32_t defaultValue) const override;
  float DoGetFloat(std::string_view key, float defaultValue) const override;
  std::string DoGetString(std::string_view key, std::string_view defaultValue) const override;
  void DoSetInt(std::string_view key, int32_t value) override;
  void DoSetFloat(std::string_view key, float value) override;
  void DoSetString(std::string_view key, std::string_view value) override;
  bool DoHasKey(std::string_view key) const override;
  void DoDeleteKey(std::string_view key) override;
  void DoDeleteAll() override;

 private:
  using Value = std::variant<int32_t, float, std::string>;

  // Lets lookups take a string_view without building a std::string per read.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  template <typename T>
  const T* Find(std::string_view key) const;
  void Store(std::string_view key, Value value);

  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace engine
