// The platform file (`clearway run --platform FILE`, `clearway play --platform FILE`): how the
// stand-ins of the phone's services answer in one run. ParsePlatformConfig, which the file reader
// calls with the file's text, promises a one-line reason for every refusal and never throws; a
// file it takes must then start the platform.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Platform.h"
#include "platform/PlatformConfig.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  std::string error;
  std::optional<platform::PlatformConfig> config = platform::ParsePlatformConfig(text, &error);
  if (!config) {
    fuzz::CheckOneLine(error, "platform file");
    return 0;
  }
  engine::World world;
  platform::Platform::Options options;
  options.config = std::move(*config);
  platform::Platform started(world, std::move(options));
  return 0;
}
