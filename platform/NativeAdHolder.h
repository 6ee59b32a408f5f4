#pragma once
// The native-ads package's holder: a component on a panel of the game's interface that, once it
// runs, loads one native ad of `unit` on the AdMob network and draws it into its panel as a
// "Sponsored" card (a tap on the card is a click). It reports loaded, failed, clicked and paid
// (the impression, once, when the card appears). Events come on the AdMob client's event thread;
// unset slots are skipped. The observer hears load, loaded or failed, shown, paid and clicked
// with format "Native".

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "platform/AdNetwork.h"
#include "platform/AdmobClient.h"

namespace platform {

class NativeAdHolder : public engine::Component {
 public:
  NativeAdHolder();
  ~NativeAdHolder() override;

  std::string unit = "clearway-admob-native";

  std::function<void()> OnAdLoaded;
  std::function<void(const AdError&)> OnAdFailed;
  std::function<void()> OnAdClicked;
  std::function<void(const AdValue&)> OnAdPaid;

  bool Loaded() const { return loaded_; }

 protected:
  // The load starts on the holder's first frame, after every component of its scene has started
  // (and subscribed, or switched it off).
  void Update() override;

 private:
  void Draw();
  void Clicked();

  bool requested_ = false;
  bool loaded_ = false;
  std::shared_ptr<NativeAdHolder*> self_;
};

}  // namespace platform
