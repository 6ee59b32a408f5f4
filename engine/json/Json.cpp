#include "engine/json/Json.h"

#include <string>

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Syntax errors and the rest alike: a number too large for a double ("1e999") is out of range,
    // not a parse error, and must not escape a reader of outside input either.
    // The message goes to players and tools as it is: without the library's
    // "[json.exception.parse_error.101] " tag.
    if (error) {
      const std::string what = e.what();
      const size_t close = what.find("] ");
      *error = what.starts_with("[json.exception") && close != std::string::npos ? what.substr(close + 2) : what;
    }
    return std::nullopt;
  }
}

}  // namespace engine
