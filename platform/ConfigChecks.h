#pragma once
// The checks every block of the platform file is read with. Each names the key path it looks at,
// so a refusal says exactly which key was wrong: `fail` gets the one-line reason and its answer
// (false) is passed on, so the first fault ends the parse.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace platform::config {

using Fail = std::function<bool(const std::string& reason)>;

std::string Quoted(const std::string& path);
std::string Join(const std::string& path, const std::string& key);
// "%g" of `v`: 0.5, 2, 1e+06.
std::string Short(double v);

// `j` must be an object whose keys are all in `known`.
bool KnownKeys(const engine::Json& j, const std::string& path, std::initializer_list<std::string_view> known,
               const Fail& fail);
bool Bool(const engine::Json& j, const std::string& path, bool& out, const Fail& fail);
bool Text(const engine::Json& j, const std::string& path, std::string& out, const Fail& fail);
// A string, or null (out reset).
bool OptionalText(const engine::Json& j, const std::string& path, std::optional<std::string>& out, const Fail& fail);
// One of `choices`.
bool Choice(const engine::Json& j, const std::string& path, std::initializer_list<std::string_view> choices,
            std::string& out, const Fail& fail);
// A finite number within [lo, hi].
bool Number(const engine::Json& j, const std::string& path, double lo, double hi, double& out, const Fail& fail);
// A finite number of seconds, 0 or more.
bool Seconds(const engine::Json& j, const std::string& path, double& out, const Fail& fail);

}  // namespace platform::config
