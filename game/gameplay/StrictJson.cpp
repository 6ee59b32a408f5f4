#include "game/gameplay/StrictJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unordered_set>

namespace game::strict_json {
namespace {

template <int N, class V>
bool ReadNumbers(const Json& j, V& out, const std::string& path, Context& ctx) {
  const std::string expected = "expected an array of " + std::to_string(N) + " numbers";
  if (!j.is_array()) return ctx.Fail(path, expected + Found(j));
  if (j.size() != N) return ctx.Fail(path, expected + ", found " + std::to_string(j.size()));
  for (int i = 0; i < N; ++i) {
    if (!Read(j[static_cast<size_t>(i)], out[i], Index(path, static_cast<size_t>(i)), ctx)) return false;
  }
  return true;
}

// Where the parser is in the document, as a path like the reader's ("vehicles[2].name").
class PathTracker {
 public:
  void Open(bool array) { frames_.push_back({array, 0, {}, {}}); }
  void Close() {
    if (!frames_.empty()) frames_.pop_back();
    NextEntry();
  }
  // A value that is neither object nor array ended.
  void Value() { NextEntry(); }
  // A key of the innermost object; false when that object already has it.
  bool Key(const std::string& key) {
    if (frames_.empty() || frames_.back().array) return true;
    Frame& f = frames_.back();
    f.key = key;
    return f.keys.insert(key).second;
  }
  std::string Path() const {
    std::string path;
    for (const Frame& f : frames_) path = f.array ? Index(path, f.index) : strict_json::Key(path, f.key);
    return path;
  }

 private:
  struct Frame {
    bool array;
    size_t index;
    std::string key;
    std::unordered_set<std::string> keys;
  };
  void NextEntry() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  std::vector<Frame> frames_;
};

}  // namespace

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    }
  }
  return out;
}

std::string BoundText(float bound) {
  std::ostringstream text;
  text << bound;
  return text.str();
}

std::optional<Json> Parse(std::string_view text, Context& ctx) {
  PathTracker where;
  std::optional<std::string> repeated;  // the path of the first repeated key
  auto callback = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start: where.Open(false); break;
      case Json::parse_event_t::array_start: where.Open(true); break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end: where.Close(); break;
      case Json::parse_event_t::value: where.Value(); break;
      case Json::parse_event_t::key:
        if (parsed.is_string() && !where.Key(parsed.get_ref<const std::string&>()) && !repeated) repeated = where.Path();
        break;
    }
    return true;
  };
  std::optional<Json> doc;
  std::string syntax;
  try {
    doc = Json::parse(text.begin(), text.end(), callback);
  } catch (const Json::exception& e) {
    // Syntax errors, and numbers too large for a double, which nlohmann reports as out of range.
    syntax = e.what();
  }
  // The repeat comes first in the file when both are there: a syntax error stops the parse.
  if (repeated) {
    ctx.Fail(*repeated, "the key appears twice in one object");
    return std::nullopt;
  }
  if (!doc) {
    ctx.Fail("", "not valid JSON: " + syntax);
    return std::nullopt;
  }
  return doc;
}

bool Read(const Json& j, bool& out, const std::string& path, Context& ctx) {
  if (!j.is_boolean()) return ctx.Fail(path, "expected true or false" + Found(j));
  out = j.get<bool>();
  return true;
}

bool Read(const Json& j, int& out, const std::string& path, Context& ctx) {
  if (!j.is_number_integer()) return ctx.Fail(path, "expected a whole number" + Found(j));
  constexpr long long kLimit = 1000000;  // far beyond any count or version a board needs
  const bool inRange = j.is_number_unsigned() ? j.get<unsigned long long>() <= static_cast<unsigned long long>(kLimit)
                                              : std::llabs(j.get<long long>()) <= kLimit;
  if (!inRange) return ctx.Fail(path, "the number is out of range");
  out = static_cast<int>(j.get<long long>());
  return true;
}

bool Read(const Json& j, float& out, const std::string& path, Context& ctx) {
  if (!j.is_number()) return ctx.Fail(path, "expected a number" + Found(j));
  // Checked after narrowing: 1e39 is a finite double but no float.
  const float v = static_cast<float>(j.get<double>());
  if (!std::isfinite(v)) return ctx.Fail(path, "expected a finite number (this one is too large)");
  out = v;
  return true;
}

bool Read(const Json& j, std::string& out, const std::string& path, Context& ctx) {
  if (!j.is_string()) return ctx.Fail(path, "expected a string" + Found(j));
  out = j.get<std::string>();
  return true;
}

bool Read(const Json& j, glm::vec2& out, const std::string& path, Context& ctx) {
  return ReadNumbers<2>(j, out, path, ctx);
}
bool Read(const Json& j, glm::vec3& out, const std::string& path, Context& ctx) {
  return ReadNumbers<3>(j, out, path, ctx);
}

}  // namespace game::strict_json
