#include "app/Arguments.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace app {

std::optional<double> ParseNumber(const std::string& text) {
  try {
    size_t used = 0;
    const double v = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<uint32_t> ParseSeed(const std::string& text) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const unsigned long long v = std::stoull(text);
  if (v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(v);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  std::error_code ec;
  // An ifstream opens a folder without complaint on Linux and then reads nothing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<platform::PlatformConfig> ReadPlatformFile(const std::string& path, std::string* error) {
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    if (error) *error = "platform file " + path + " cannot be read";
    return std::nullopt;
  }
  std::string why;
  std::optional<platform::PlatformConfig> config;
  try {
    config = platform::ParsePlatformConfig(*text, &why);
  } catch (const std::exception& e) {
    // A number too large for a double ({"seed": 1e999}) gets past the JSON reader as an
    // exception; it is a refused file all the same.
    why = std::string("platform file: not JSON: ") + e.what();
  }
  if (!config && error) *error = why + " (in " + path + ")";
  return config;
}

}  // namespace app
