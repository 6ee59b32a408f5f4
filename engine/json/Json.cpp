#include "engine/json/Json.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Syntax errors and the rest alike: a number too large for a double ("1e999") is out of range,
    // not a parse error, and must not escape a reader of outside input either.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace engine
