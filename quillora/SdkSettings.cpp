/*
 * Builds the one settings record on first use; a reset overwrites it in place, so references
 * already held stay valid.
 */
#include "quillora/SdkSettings.h"

namespace quillora {

SdkSettings& SdkSettings::Current() {
  static SdkSettings settings;
  return settings;
}

void SdkSettings::Reset() { Current() = SdkSettings{}; }

}  // namespace quillora
