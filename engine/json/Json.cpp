#include "engine/json/Json.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace engine
