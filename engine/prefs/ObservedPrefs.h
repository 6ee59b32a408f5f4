#pragma once
// A store that tells a listener about every write before passing it on to the real one: the run
// command's event stream and tests watch the game's saves through it.

#include <charconv>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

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
    if (listener_) listener_(key, Json(value));
  }
  void DoSetFloat(std::string_view key, float value) override {
    inner_->SetFloat(key, value);
    if (listener_) listener_(key, Json(ShortestDouble(value)));
  }
  void DoSetString(std::string_view key, std::string_view value) override {
    inner_->SetString(key, value);
    if (listener_) listener_(key, Json(std::string(value)));
  }
  bool DoHasKey(std::string_view key) const override { return inner_->HasKey(key); }
  void DoDeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
  void DoDeleteAll() override { inner_->DeleteAll(); }
  void DoSave() override { inner_->Save(); }

 private:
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
};

}  // namespace engine
