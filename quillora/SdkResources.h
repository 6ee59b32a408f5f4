#pragma once
// The text resources packaged with the SDK (the ads configuration). They live in one folder that
// the app names at start-up (content/sdk); a resource is asked for by its name, one of a fixed set
// this file knows, never by a path, so no text from outside can point the SDK at another file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

void SetResourceDirectory(const std::filesystem::path& path);
// Empty until the app sets it.
std::filesystem::path ResourceDirectory();
// The text of the resource `name` ("AdsConfig" -> <dir>/AdsConfig.json); null when the name is
// not a known resource, no folder is set, or the file cannot be read.
std::optional<std::string> LoadTextResource(std::string_view name);

}  // namespace quillora
