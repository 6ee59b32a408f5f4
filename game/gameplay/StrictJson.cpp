#include "game/gameplay/StrictJson.h"

#include <cmath>
#include <cstdlib>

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

}  // namespace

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
