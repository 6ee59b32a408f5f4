#include "engine/prefs/MemoryPrefs.h"

#include <utility>

namespace engine {

template <typename T>
const T* MemoryPrefs::Find(std::string_view key) const {
  auto it = values_.find(key);
  // A value of another type is treated exactly like an absent one by the typed reads.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

void MemoryPrefs::Store(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);  // replaces the type as well as the value
  }
}

int32_t MemoryPrefs::DoGetInt(std::string_view key, int32_t defaultValue) const {
  const int32_t* value = Find<int32_t>(key);
  return value ? *value : defaultValue;
}

float MemoryPrefs::DoGetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string MemoryPrefs::DoGetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void MemoryPrefs::DoSetInt(std::string_view key, int32_t value) { Store(key, value); }

void MemoryPrefs::DoSetFloat(std::string_view key, float value) { Store(key, value); }

void MemoryPrefs::DoSetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  std::string* existing = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  if (existing) {
    existing->assign(value);  // reuses the existing buffer on the common rewrite of a string
  } else {
    Store(key, std::string(value));
  }
}

bool MemoryPrefs::DoHasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void MemoryPrefs::DoDeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPrefs::DoDeleteAll() { values_.clear(); }

}  // namespace engine
