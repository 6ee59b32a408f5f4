#pragma once
// JSON for the engine and the game: nlohmann-json, with a parse that reports instead of throwing.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// Parses `text`; on failure returns nullopt and, when `error` is given, a one-line description
// with the byte position.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace engine
