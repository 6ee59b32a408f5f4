#pragma once
// Reading the commands' numeric arguments.

#include <optional>
#include <string>

namespace app {

// The whole of `text` as a finite number; none for anything else ("", "1x", "nan", "inf").
std::optional<double> ParseNumber(const std::string& text);

}  // namespace app
