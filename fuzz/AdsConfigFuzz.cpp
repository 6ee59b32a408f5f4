// The ads configuration document: the packaged one (content/sdk/AdsConfig.json), whose text the
// SDK's start reads with ParseAdsConfigDocument, and the remote one, which the remote step hands to
// PlaceholderReader::setRemoteJson. A document that is taken must then serve every placement and
// every format-wide record, and its settings must apply.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "quillora/AdsConfigDocument.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/Placeholders.h"
#include "quillora/SdkResources.h"
#include "quillora/SdkSettings.h"

using quillora::AdsConfigParse;

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::SilenceLog();
  // JSON null as the remote document sends the reader back to the packaged one.
  quillora::SetResourceDirectory(std::string(CLEARWAY_FUZZ_CONTENT_DIR) + "/sdk");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);

  const AdsConfigParse parsed = quillora::ParseAdsConfigDocument(text);
  if (parsed.root.has_value() != (parsed.outcome == AdsConfigParse::Outcome::Document)) {
    fuzz::Fail("the ads configuration's outcome and its document disagree");
  }
  if (parsed.outcome == AdsConfigParse::Outcome::NotJson || parsed.outcome == AdsConfigParse::Outcome::WrongShape) {
    fuzz::CheckOneLine(parsed.error, "ads configuration");
  }

  quillora::PlaceholderReader::Reset();
  quillora::SdkSettings::Reset();
  quillora::PlaceholderReader& reader = quillora::PlaceholderReader::Instance();
  reader.setRemoteJson(text);
  if (reader._root) {
    for (int p = 0; p < 13; ++p) {
      if (!reader.getPlceHolderObj(static_cast<quillora::Placeholders>(p))) fuzz::Fail("a placement has no record");
    }
    for (const char* name : {"BannerAds", "Mrect", "OpenAds", "RVInters", "Configs"}) {
      if (!reader.getPlceHolderObj(name)) fuzz::Fail("a format-wide record is missing", name);
    }
    reader.ApplySettings(quillora::SdkSettings::Current(), true);
  }
  return 0;
}
