#pragma once
// The game's persistent key-value store: 32-bit integers, floats and strings by string key.
// Booleans are stored by callers as 1/0 integers.
//
// Rules every implementation keeps:
// - A read names its default, returned when the key is absent.
// - A key holds one value of one type. A read of another type returns the default (GetInt on a
//   key holding a string returns the default), while HasKey stays true.
// - A write under an existing key replaces both its value and its type.
// - Keys and strings are arbitrary bytes (the empty key is a key like any other).
// - Writes between BeginGroup and EndGroup are kept together: a store on disk commits them at the
//   outermost EndGroup, so a kill in between loses all of them and never only some (a grant and the
//   mark that it was granted). Reads inside a group see its writes. Groups nest.
//
// The public calls are non-virtual and forward to protected virtual ones, so that the default
// arguments live in exactly one place: default arguments on virtual functions bind to the static
// type and would silently differ between a base and a derived declaration.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  virtual ~Prefs() = default;

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const {
    return DoGetInt(key, defaultValue);
  }
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const {
    return DoGetFloat(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const {
    return DoGetString(key, defaultValue);
  }

  void SetInt(std::string_view key, int32_t value) { DoSetInt(key, value); }
  void SetFloat(std::string_view key, float value) { DoSetFloat(key, value); }
  void SetString(std::string_view key, std::string_view value) { DoSetString(key, value); }

  bool HasKey(std::string_view key) const { return DoHasKey(key); }
  void DeleteKey(std::string_view key) { DoDeleteKey(key); }
  void DeleteAll() { DoDeleteAll(); }

  // Every write is committed when it returns, so there is nothing left to flush. Kept because the
  // game calls it at its save points; an implementation that batches writes would flush here.
  void Save() { DoSave(); }

  void BeginGroup() {
    if (groupDepth_++ == 0) DoBeginGroup();
  }
  void EndGroup() {
    if (groupDepth_ > 0 && --groupDepth_ == 0) DoEndGroup();
  }
  bool InGroup() const { return groupDepth_ > 0; }

 protected:
  Prefs() = default;
  Prefs(const Prefs&) = default;
  Prefs& operator=(const Prefs&) = default;

  virtual int32_t DoGetInt(std::string_view key, int32_t defaultValue) const = 0;
  virtual float DoGetFloat(std::string_view key, float defaultValue) const = 0;
  virtual std::string DoGetString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void DoSetInt(std::string_view key, int32_t value) = 0;
  virtual void DoSetFloat(std::string_view key, float value) = 0;
  virtual void DoSetString(std::string_view key, std::string_view value) = 0;
  virtual bool DoHasKey(std::string_view key) const = 0;
  virtual void DoDeleteKey(std::string_view key) = 0;
  virtual void DoDeleteAll() = 0;
  virtual void DoSave() {}
  virtual void DoBeginGroup() {}
  virtual void DoEndGroup() {}

 private:
  int groupDepth_ = 0;
};

}  // namespace engine
