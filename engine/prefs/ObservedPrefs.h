#pragma once
// A store that tells a listener about every write after passing it on to the real one: the run
// command's event stream and tests watch the game's saves through it. A write made in a group is
// told when the group has been committed, so that what is heard is on disk.

#include <charconv>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/prefs/Prefs.h"

namespace engine {

class ObservedPrefs final : public Prefs {
 public:
  // Hears the key and the value written (a number or a string); deletions are not writes.
  using Listener = std::function<void(std::string_view key, const Json& value)>;

  explicit ObservedPrefs(Prefs& inner) : inner_(&inner) {}
  void SetListener(Listener listener) { listener_ = std::move(listener); }
  Prefs& Inner() const { return *inner_; }

 protected:
  int32_t DoGetInt(std::string_view key, int32_t d) const override { return inner_->GetInt(key, d); }
  float DoGetFloat(std::string_view key, float d) const override { return inner_->GetFloat(key, d); }
  std::string DoGetString(std::string_view key, std::string_view d) const override { return inner_->GetString(key, d); }
  void DoSetInt(std::string_view key, int32_t value) override {
    inner_->SetInt(key, value);
    Tell(key, Json(value));
  }
  void DoSetFloat(std::string_view key, float value) override {
    inner_->SetFloat(key, value);
    Tell(key, Json(ShortestDouble(value)));
  }
  void DoSetString(std::string_view key, std::string_view value) override {
    inner_->SetString(key, value);
    Tell(key, Json(std::string(value)));
  }
  bool DoHasKey(std::string_view key) const override { return inner_->HasKey(key); }
  void DoDeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
  void DoDeleteAll() override { inner_->DeleteAll(); }
  void DoSave() override { inner_->Save(); }
  void DoBeginGroup() override { inner_->BeginGroup(); }
  void DoEndGroup() override {
    inner_->EndGroup();
    std::vector<std::pair<std::string, Json>> heard = std::move(held_);
    held_.clear();
    if (listener_) {
      for (const auto& [key, value] : heard) listener_(key, value);
    }
  }

 private:
  void Tell(std::string_view key, Json value) {
    if (InGroup()) {
      held_.emplace_back(std::string(key), std::move(value));
    } else if (listener_) {
      listener_(key, value);
    }
  }

  // The double that prints as the float's shortest text (0.1f as 0.1, not 0.10000000149011612).
  static double ShortestDouble(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buf, nullptr);
  }

  Prefs* inner_;
  Listener listener_;
  std::vector<std::pair<std::string, Json>> held_;  // the writes of the open group, in order
};

}  // namespace engine
