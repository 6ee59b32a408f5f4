#pragma once
// Reading the commands' arguments and the files they name.

#include <optional>
#include <string>

#include "platform/PlatformConfig.h"

namespace app {

// The whole of `text` as a finite number; none for anything else ("", "1x", "nan", "inf").
std::optional<double> ParseNumber(const std::string& text);

// The whole of `text` as a seed: decimal digits only, 0 to 4294967295.
std::optional<uint32_t> ParseSeed(const std::string& text);

// The whole file, or none when it cannot be read (missing, a folder, no permission).
std::optional<std::string> ReadTextFile(const std::string& path);

// The platform file at `path` (the stand-ins' answers, docs/platform.md); none with a one-line
// reason naming the file when it cannot be read or is refused.
std::optional<platform::PlatformConfig> ReadPlatformFile(const std::string& path, std::string* error);

}  // namespace app
