/*
 * Turns a load status into its name as static text, with "?" for a value outside the enum.
 */
#include "engine/catalogue/AssetHandle.h"

namespace engine {

std::string_view AssetStatusName(AssetStatus status) {
  switch (status) {
    case AssetStatus::None:
      return "None";
    case AssetStatus::Loading:
      return "Loading";
    case AssetStatus::Succeeded:
      return "Succeeded";
    case AssetStatus::Failed:
      return "Failed";
  }
  return "?";
}

}  // namespace engine
