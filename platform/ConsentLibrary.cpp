/*
 * Keeps a consent status that an info update sets to required or not required, and that an
 * accepted form moves on to obtained. A form needs the status Required, so an update has to
 * succeed before one can appear. The caller's callback waits in formDone_ while the form is up,
 * and Answer ends it for the dialog's buttons, AnswerForm and the headless reply alike. Replies
 * that need no player go through the platform's scheduler rather than running inside the call.
 */
#include "platform/ConsentLibrary.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/OverlayUi.h"
#include "platform/Platform.h"

namespace platform {

ConsentLibrary::~ConsentLibrary() { OverlayUi::Remove(platform_->world(), dialog_, dialogAlive_); }

void ConsentLibrary::RequestConsentInfoUpdate(const ConsentRequestParameters& request,
                                              std::function<void(std::optional<FormError>)> done) {
  lastRequest_ = request;
  // The request is still recorded in lastRequest_, but `done` is dropped and the status stays as
  // it was.
  if (config_.outcome == "never" || !config_.latency) return;
  platform_->scheduler().After(*config_.latency, [this, done = std::move(done)] {
    std::optional<FormError> error;
    if (config_.outcome == "error") {
      // An error leaves status_ alone, so a consent obtained earlier still counts.
      error = FormError{1, "Consent information could not be updated."};
    } else {
      // Set before `done` runs, so CanRequestAds gives the new answer inside the callback.
      status_ = config_.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
    }
    if (done) done(error);
  });
}

void ConsentLibrary::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done) {
  // Unknown lands here too: without a successful update the caller gets nullopt, yet CanRequestAds
  // stays false.
  if (status_ != ConsentStatus::Required) {
    platform_->scheduler().After(0, [done = std::move(done)] {
      if (done) done(std::nullopt);
    });
    return;
  }
  // formDone_ holds one callback. Refusing the second call keeps the first caller's from being
  // overwritten.
  if (formShowing_) {
    platform_->scheduler().After(0, [done = std::move(done)] {
      if (done) done(FormError{3, "A consent form is already showing."});
    });
    return;
  }
  // A form that fails to load fails in the window too: there is nothing to show.
  if (config_.form == "error") {
    platform_->scheduler().After(0, [done = std::move(done)] {
      if (done) done(FormError{2, "The consent form could not be loaded."});
    });
    return;
  }
  // Must be set before any answer can come, because Answer ignores one while no form is showing.
  formShowing_ = true;
  formDone_ = std::move(done);
  if (platform_->Interactive()) {
    ShowDialog();
    return;
  }
  // "error" has returned above; any other value than "accept" counts as a decline.
  const bool accept = config_.form == "accept";
  platform_->scheduler().After(0, [this, accept] { Answer(accept); });
}

bool ConsentLibrary::CanRequestAds() const {
  return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

void ConsentLibrary::AnswerForm(bool accept) { Answer(accept); }

void ConsentLibrary::Answer(bool accept) {
  // The first answer closes the form, so a second tap cannot run the callback again.
  if (!formShowing_) return;
  formShowing_ = false;
  OverlayUi::Remove(platform_->world(), dialog_, dialogAlive_);
  // A decline leaves consent required and ads not allowed; it is an answer, not an error.
  if (accept) status_ = ConsentStatus::Obtained;
  // Emptied before the call, so that a callback which opens another form does not have its new
  // formDone_ cleared afterwards.
  auto done = std::move(formDone_);
  formDone_ = nullptr;
  if (done) done(std::nullopt);
}

void ConsentLibrary::ShowDialog() {
  engine::World& world = platform_->world();
  engine::GameObject& root = OverlayUi::Create(world, "ConsentForm", 1002, dialogAlive_);
  dialog_ = &root;
  // The backdrop takes every tap that misses the panel: nothing behind the form reacts.
  OverlayUi::AddBackdrop(root, "Backdrop", {0.0f, 0.0f, 0.0f, 0.6f});
  engine::GameObject& panel =
      OverlayUi::AddPanel(root, "Panel", {0.5f, 0.5f}, {480, 420}, {0, 0}, {0.96f, 0.96f, 0.97f, 1.0f}).gameObject();
  engine::Text& title = OverlayUi::AddText(panel, "Title", "Your privacy", {0.5f, 1.0f}, {440, 60}, {0, -20}, 34);
  title.color = {0.1f, 0.1f, 0.12f, 1.0f};
  title.bold = true;
  engine::Text& message = OverlayUi::AddText(
      panel, "Message",
      "This game and its partners use your data to show ads. Accept for personalised ads, or decline for "
      "ads that are not personalised.",
      {0.5f, 1.0f}, {440, 180}, {0, -90}, 24);
  message.color = {0.2f, 0.2f, 0.24f, 1.0f};
  OverlayUi::AddButton(panel, "Accept", "Accept", {0.5f, 0.0f}, {200, 70}, {-110, 30})
      .onClick.AddListener([this] { Answer(true); });
  OverlayUi::AddButton(panel, "Decline", "Decline", {0.5f, 0.0f}, {200, 70}, {110, 30})
      .onClick.AddListener([this] { Answer(false); });
}

}  // namespace platform
