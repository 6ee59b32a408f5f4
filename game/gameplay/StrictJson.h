#pragma once
// A strict reader for the game's JSON content files (boards, tutorial steps).
// Every value is read through Read(json, out, path, ctx) for its type; objects go through an
// ObjectReader, on which each key is one Required/Optional line. The first fault wins: once one
// is recorded every later read is skipped, so a file gets exactly one message.

// Each file's own types get their Read overloads in this namespace too, so the readers below find
// them.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vector_relational.hpp>

#include "engine/json/Json.h"

namespace game::strict_json {

using engine::Json;

// `text` with its control characters written as escapes ("\n", "\u001b"): a key or a value of a
// file may bring a line break into a message, which must stay one line.
std::string OneLine(std::string_view text);

struct Context {
  std::optional<std::pair<std::string, std::string>> fault;  // (json path, what is wrong)
  bool Failed() const { return fault.has_value(); }
  bool Fail(const std::string& path, std::string what) {
    if (!fault) fault.emplace(path, std::move(what));
    return false;
  }
  // The fault as one line: "<file>: <path>: <what>".
  std::string Message(const std::string& fileLabel) const {
    if (!fault) return "";
    return OneLine(fileLabel + ": " + (fault->first.empty() ? "" : fault->first + ": ") + fault->second);
  }
};

inline std::string Key(const std::string& base, std::string_view key) {
  return base.empty() ? std::string(key) : base + "." + std::string(key);
}
inline std::string Index(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }
inline std::string Found(const Json& j) { return std::string(", found ") + j.type_name(); }

// Parses a content file. Stricter than a plain parse: an object that repeats a key is refused
// with the key's path (a plain parse keeps the last value and hides the mistake), and so is a
// number no double holds ("1e309"). On failure the fault is in `ctx` and nothing is returned.
std::optional<Json> Parse(std::string_view text, Context& ctx);

bool Read(const Json& j, bool& out, const std::string& path, Context& ctx);
bool Read(const Json& j, int& out, const std::string& path, Context& ctx);
bool Read(const Json& j, float& out, const std::string& path, Context& ctx);
bool Read(const Json& j, std::string& out, const std::string& path, Context& ctx);
bool Read(const Json& j, glm::vec2& out, const std::string& path, Context& ctx);
bool Read(const Json& j, glm::vec3& out, const std::string& path, Context& ctx);

template <class T>
bool Read(const Json& j, std::vector<T>& out, const std::string& path, Context& ctx) {
  if (!j.is_array()) return ctx.Fail(path, "expected an array" + Found(j));
  out.clear();
  out.resize(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    if (!Read(j[i], out[i], Index(path, i), ctx)) return false;
  }
  return true;
}

// A check on a value that was read: null when it is fine, else what is wrong with it.
template <class T>
using Check = const char* (*)(const T&);

// A bound as it reads in a message: "1000", "0.05".
std::string BoundText(float bound);

// Range checks. The bounds are template arguments so that each check is a plain function whose
// message is made once. They come as a type with `kLo` and `kHi`
//   struct Yaw { static constexpr float kLo = -360.0f, kHi = 360.0f; };
// rather than as two floats, which clang takes as template arguments only from version 18 on.
template <class Bounds>
const char* InRange(const float& v) {
  static const std::string message = "must be from " + BoundText(Bounds::kLo) + " to " + BoundText(Bounds::kHi);
  return v >= Bounds::kLo && v <= Bounds::kHi ? nullptr : message.c_str();
}
// Above `kLo` (not equal to it) and at most `kHi`.
template <class Bounds>
const char* AboveAtMost(const float& v) {
  static const std::string message =
      "must be greater than " + BoundText(Bounds::kLo) + " and at most " + BoundText(Bounds::kHi);
  return v > Bounds::kLo && v <= Bounds::kHi ? nullptr : message.c_str();
}
template <class Bounds, glm::length_t N>
const char* EachInRange(const glm::vec<N, float>& v) {
  static const std::string message =
      "every value must be from " + BoundText(Bounds::kLo) + " to " + BoundText(Bounds::kHi);
  return glm::all(glm::greaterThanEqual(v, glm::vec<N, float>(Bounds::kLo))) &&
                 glm::all(glm::lessThanEqual(v, glm::vec<N, float>(Bounds::kHi)))
             ? nullptr
             : message.c_str();
}

class ObjectReader {
 public:
  ObjectReader(const Json& object, std::string path, Context& ctx)
      : object_(&object), path_(std::move(path)), ctx_(&ctx) {
    if (!object.is_object()) ctx.Fail(path_, "expected an object" + Found(object));
  }

  template <class T>
  void Required(std::string_view key, T& out, Check<T> check = nullptr) {
    if (const Json* value = Find(key, true)) ReadChecked(*value, out, key, check);
  }
  template <class T>
  void Optional(std::string_view key, T& out, Check<T> check = nullptr) {
    if (const Json* value = Find(key, false)) ReadChecked(*value, out, key, check);
  }
  template <class T>
  void Optional(std::string_view key, std::optional<T>& out, Check<T> check = nullptr) {
    const Json* value = Find(key, false);
    if (!value) return;
    T read{};
    if (ReadChecked(*value, read, key, check)) out = read;
  }
  // A list that may hold at most `maxCount` entries. The count is checked before any entry is
  // read, so an oversized list costs nothing to refuse.
  template <class T>
  void RequiredList(std::string_view key, std::vector<T>& out, size_t maxCount,
                    Check<std::vector<T>> check = nullptr) {
    if (const Json* value = Find(key, true); value && FitsCount(*value, key, maxCount)) ReadChecked(*value, out, key, check);
  }
  template <class T>
  void OptionalList(std::string_view key, std::vector<T>& out, size_t maxCount,
                    Check<std::vector<T>> check = nullptr) {
    if (const Json* value = Find(key, false); value && FitsCount(*value, key, maxCount)) ReadChecked(*value, out, key, check);
  }
  // A nested object read by `read` with its own reader.
  void OptionalObject(std::string_view key, const std::function<void(ObjectReader&)>& read) {
    const Json* value = Find(key, false);
    if (!value) return;
    ObjectReader nested(*value, Key(path_, key), *ctx_);
    if (!ctx_->Failed()) read(nested);
    nested.Finish();
  }

  // Reports a key nobody asked for, then a missing required key. An unknown key comes first
  // because it is usually the misspelt required one.
  void Finish() {
    if (ctx_->Failed()) return;
    for (const auto& [key, value] : object_->items()) {
      if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
      std::string expected;
      for (std::string_view k : known_) expected += (expected.empty() ? "" : ", ") + std::string(k);
      ctx_->Fail(Key(path_, key), "unknown key (expected one of: " + expected + ")");
      return;
    }
    if (missing_) ctx_->Fail(Key(path_, *missing_), "required key is missing");
  }

 private:
  const Json* Find(std::string_view key, bool required) {
    known_.push_back(key);
    if (ctx_->Failed()) return nullptr;
    const auto it = object_->find(key);
    if (it == object_->end()) {
      if (required && !missing_) missing_ = key;
      return nullptr;
    }
    return &*it;
  }
  bool FitsCount(const Json& value, std::string_view key, size_t maxCount) {
    if (!value.is_array() || value.size() <= maxCount) return true;
    return ctx_->Fail(Key(path_, key), "too many entries: at most " + std::to_string(maxCount) + ", found " +
                                           std::to_string(value.size()));
  }
  template <class T>
  bool ReadChecked(const Json& value, T& out, std::string_view key, Check<T> check) {
    const std::string path = Key(path_, key);
    if (!Read(value, out, path, *ctx_)) return false;
    if (check) {
      if (const char* why = check(out)) return ctx_->Fail(path, why);
    }
    return true;
  }

  const Json* object_;
  std::string path_;
  Context* ctx_;
  std::vector<std::string_view> known_;
  std::optional<std::string_view> missing_;
};

}  // namespace game::strict_json
