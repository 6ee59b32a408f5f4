#include "quillora/SdkResources.h"

#include <array>
#include <fstream>
#include <mutex>
#include <sstream>

namespace quillora {
namespace {

struct Resource {
  std::string_view name;
  std::string_view file;
};
constexpr std::array<Resource, 1> kResources = {{{"AdsConfig", "AdsConfig.json"}}};

// The folder is set on the main thread at start-up, but a resource may be read from the
// analytics client's continuation: guard it.
std::mutex& DirectoryMutex() {
  static std::mutex m;
  return m;
}
std::filesystem::path& Directory() {
  static std::filesystem::path dir;
  return dir;
}

}  // namespace

void SetResourceDirectory(const std::filesystem::path& path) {
  std::lock_guard lock(DirectoryMutex());
  Directory() = path;
}

std::filesystem::path ResourceDirectory() {
  std::lock_guard lock(DirectoryMutex());
  return Directory();
}

std::optional<std::string> LoadTextResource(std::string_view name) {
  const Resource* found = nullptr;
  for (const Resource& r : kResources) {
    if (r.name == name) found = &r;
  }
  const std::filesystem::path dir = ResourceDirectory();
  if (!found || dir.empty()) return std::nullopt;
  std::ifstream in(dir / found->file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace quillora
