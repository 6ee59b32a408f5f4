#pragma once
// The ads configuration in force, for the whole process: read from the packaged resource at SDK
// start, replaced by the remote one once remote configuration has it. After each read it scans the
// document for the networks and formats in use, so start-up knows which ad networks to initialise
// and what to preload; every other part asks it for a placement's record.
//
// Main thread only (no locking): reads, scans and lookups all run there.

#include <optional>
#include <string>
#include <string_view>

#include "quillora/AdsConfigDocument.h"
#include "quillora/Placeholders.h"

namespace quillora {

struct SdkSettings;

class PlaceholderReader {
 public:
  // Created on first use; lives until the process ends.
  static PlaceholderReader& Instance();
  // A fresh process's reader (tests; two launches in one process).
  static void Reset();

  std::string jsonFileName = "AdsConfig";
  std::optional<Root> _root;  // the document in force; none until the first successful read
  // Lookup names of the format-wide members.
  std::string SimpleBannerPlaceHolder = "BannerAds";
  std::string MrectPlaceHolder = "Mrect";  // answers with "BannerAds"
  std::string OpenAdPlaceHolder = "OpenAds";
  std::string RVInterPlaceholder = "RVInters";
  std::string ConfigName = "Configs";

  // Written only by the scan.
  bool DoubleAdsEnabled = false;
  bool isMaxEnabled = false;
  bool isAdmobEnabled = false;
  bool areRewardedAdmob = false;
  bool areRewardedMax = false;
  bool areInterAdmob = false;
  bool areInterMax = false;
  bool areBannerAdmob = false;
  bool areBannerMax = false;

  // Reads the packaged document, scans it and applies its settings to SdkSettings::Current(). A
  // missing, empty or malformed resource ends the read silently; the document in force stays.
  void getfromFile();
  // Takes the remote document (texts under 50 characters are refused). Never throws: a text that
  // is not a usable configuration is logged and the document in force stays. JSON null re-reads
  // the packaged document. True when the remote document was taken. Settings are not applied
  // here: the remote step applies them itself.
  bool setRemoteJson(const std::string& jsonStrVal);
  // Recomputes the nine flags from `root` (null: "Root is null", flags unchanged).
  void TraverseRoot(const Root* root);

  // The placement's record; null when no document is in force.
  const Placeholder* getPlceHolderObj(Placeholders placeholders) const;
  // A format-wide record by lookup name ("BannerAds" or "Mrect", "OpenAds", "RVInters",
  // "Configs"); null for any other name or when no document is in force.
  const Placeholder* getPlceHolderObj(std::string_view placeholders) const;

  // Copies the settings of the document in force into `settings` ("ScreenNeverSleep" only when
  // asked: the packaged read leaves the screen alone). False, with nothing copied, when no
  // document is in force.
  bool ApplySettings(SdkSettings& settings, bool applyScreenNeverSleep) const;
};

}  // namespace quillora
