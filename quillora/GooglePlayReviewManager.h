#pragma once
// The store's in-app review flow for the SDK: the review information is requested in advance
// (loadData, at SDK initialisation) and the sheet launched later with it (ShowRateUsDialog). The
// information is single-use: after one launch it is dropped, so a second sheet in the same run is
// refused with the "Null" line.
//
// A launch is only attempted when a client and information exist, and the app-open pause is
// taken only then: pausing first and refusing afterwards would leave resume ads paused with no
// sheet on screen.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "platform/ReviewSheet.h"

namespace quillora {

class GooglePlayReviewManager : public engine::Component {
 public:
  GooglePlayReviewManager() = default;
  GooglePlayReviewManager(const GooglePlayReviewManager&) = default;
  ~GooglePlayReviewManager() override;

  // The registered manager; when none is, the first one found in the loaded scenes.
  static GooglePlayReviewManager* Instance();

  // Creates the review client and requests the information (when reviews are enabled).
  void loadData();
  // Launches the sheet with the preloaded information; true when a launch started.
  bool ShowRateUsDialog();
  void log(std::string_view msg) const;

  // The configuration's switches (SdkSettings: "SDKEnableInAppReview", "ReviewDialogType").
  static bool EnableInAppReview();
  static int32_t ReviewDialogType();

  std::optional<platform::ReviewSheet::ReviewInfo> _playReviewInfo;
  platform::ReviewSheet* _reviewManager = nullptr;

 protected:
  void Awake() override;

 private:
  engine::Routine LaunchReview();
};

}  // namespace quillora
