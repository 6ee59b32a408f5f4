#pragma once
// The ad-personalisation consent library. RequestConsentInfoUpdate answers after the configured
// latency (or never) with or without an error; LoadAndShowConsentFormIfRequired shows the form
// when one is required (in the window a dialog the player answers; headless the platform file's
// answer) and ends with or without a form error; CanRequestAds tells what the answers allow.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/PlatformConfig.h"

namespace engine {
class GameObject;
}

namespace platform {

class Platform;

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

struct FormError {
  int code = 0;
  std::string message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class ConsentLibrary {
 public:
  ConsentLibrary(Platform& platform, PlatformConfig::Consent config) : platform_(&platform), config_(std::move(config)) {}
  ~ConsentLibrary();
  ConsentLibrary(const ConsentLibrary&) = delete;
  ConsentLibrary& operator=(const ConsentLibrary&) = delete;

  // `done` gets an error, or nullopt for success. Never called when the outcome is "never".
  void RequestConsentInfoUpdate(const ConsentRequestParameters& request,
                                std::function<void(std::optional<FormError>)> done);
  // Without a required form `done(nullopt)` comes on the next pump. With one: headless, the
  // platform file's answer; in the window, the dialog's.
  void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done);
  // True once consent is not required or was obtained; false after a decline or before an answer.
  bool CanRequestAds() const;
  ConsentStatus Status() const { return status_; }
  const ConsentRequestParameters& LastRequest() const { return lastRequest_; }

  // The window's dialog answers (true: accept). Only meaningful while the dialog is up.
  void AnswerForm(bool accept);
  bool FormShowing() const { return formShowing_; }

 private:
  void ShowDialog();
  void Answer(bool accept);

  Platform* platform_;
  PlatformConfig::Consent config_;
  ConsentRequestParameters lastRequest_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool formShowing_ = false;
  std::function<void(std::optional<FormError>)> formDone_;
  engine::GameObject* dialog_ = nullptr;  // the window's form, "ConsentForm"
  std::weak_ptr<const bool> dialogAlive_;
};

}  // namespace platform
