#pragma once
// One ad-revenue happening recorded while the splash is still up, replayed to the analytics
// bridges once the main menu is active. Exactly one of the two data members is present in every
// record the SDK builds.

#include <optional>
#include <string>

#include "platform/AdmobClient.h"
#include "platform/MaxClient.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Placeholders.h"

namespace quillora {

struct AdData {
  FirebaseManager::AdStatus AdStatus = FirebaseManager::AdStatus::AdPaid;
  FirebaseManager::AdFormats AdFormat = FirebaseManager::AdFormats::OpenAd;
  Placeholders PlaceholderName = Placeholders::Default;
  std::string SubPlaceholder;
  std::optional<platform::AdValue> AdmobData;
  std::optional<platform::MaxAdInfo> MaxAdData;
};

}  // namespace quillora
