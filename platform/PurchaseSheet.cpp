#include "platform/PurchaseSheet.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/OverlayUi.h"
#include "platform/Platform.h"

namespace platform {

std::string_view PurchaseSheet::AnswerName(Answer answer) {
  switch (answer) {
    case Answer::Buy: return "buy";
    case Answer::Decline: return "decline";
    case Answer::Cancel: return "cancel";
    case Answer::Defer: return "defer";
    case Answer::Fail: return "fail";
  }
  return "buy";
}

std::optional<PurchaseSheet::Answer> PurchaseSheet::AnswerNamed(std::string_view name) {
  for (Answer a : {Answer::Buy, Answer::Decline, Answer::Cancel, Answer::Defer, Answer::Fail}) {
    if (AnswerName(a) == name) return a;
  }
  return std::nullopt;
}

PurchaseSheet::~PurchaseSheet() {
  // The sheet goes with the platform: nobody is left to hear an answer or to get focus back.
  if (timer_) platform_->scheduler().Cancel(timer_);
  OverlayUi::Remove(platform_->world(), overlay_, overlayAlive_);
}

bool PurchaseSheet::Open(const std::string& product, const std::string& priceText, Answer scripted, double latency,
                         std::function<void(Answer)> answered) {
  if (showing_) return false;
  showing_ = true;
  product_ = product;
  answered_ = std::move(answered);
  Draw(priceText);
  if (!platform_->Interactive()) {
    timer_ = platform_->scheduler().After(latency, [this, scripted] {
      timer_ = 0;
      Press(scripted);
    });
  }
  platform_->focus().Set(false);
  return true;
}

void PurchaseSheet::Press(Answer answer) {
  if (!showing_) return;
  showing_ = false;
  if (timer_) platform_->scheduler().Cancel(timer_);
  timer_ = 0;
  OverlayUi::Remove(platform_->world(), overlay_, overlayAlive_);
  product_.clear();
  std::function<void(Answer)> answered = std::move(answered_);
  answered_ = nullptr;
  // Focus first: on a phone the app is back in front before the store's answer reaches it.
  platform_->focus().Set(true);
  if (answered) answered(answer);
}

void PurchaseSheet::Draw(const std::string& priceText) {
  // Above the test ad (1000), the toast (1001) and the consent form (1002): the store's own
  // screen covers the whole app while it asks.
  engine::GameObject& root = OverlayUi::Create(platform_->world(), "PurchaseSheet", 1003, overlayAlive_);
  overlay_ = &root;
  // The backdrop takes every tap that misses the sheet: nothing behind it reacts.
  OverlayUi::AddBackdrop(root, "Backdrop", {0.0f, 0.0f, 0.0f, 0.6f});
  OverlayUi::AddPanel(root, "Panel", {0.5f, 0.0f}, {560, 600}, {0, 0}, {0.97f, 0.97f, 0.98f, 1.0f});
  const glm::vec4 ink = {0.1f, 0.1f, 0.12f, 1.0f};
  engine::Text& title = OverlayUi::AddText(root, "Title", "Clearway Store", {0.5f, 0.0f}, {520, 56}, {0, 530}, 32);
  title.color = ink;
  title.bold = true;
  OverlayUi::AddText(root, "Product", product_, {0.5f, 0.0f}, {520, 44}, {0, 470}, 26).color = ink;
  engine::Text& price = OverlayUi::AddText(root, "Price", priceText, {0.5f, 0.0f}, {520, 56}, {0, 415}, 40);
  price.color = ink;
  price.bold = true;
  struct Choice {
    const char* name;
    Answer answer;
    glm::vec2 position;
  };
  const Choice choices[] = {
      {"Buy", Answer::Buy, {0, 320}},        {"Decline", Answer::Decline, {-135, 230}},
      {"Cancel", Answer::Cancel, {135, 230}}, {"Defer", Answer::Defer, {-135, 140}},
      {"Fail", Answer::Fail, {135, 140}},
  };
  for (const Choice& c : choices) {
    const glm::vec2 size = c.answer == Answer::Buy ? glm::vec2{500, 76} : glm::vec2{240, 70};
    const Answer answer = c.answer;
    OverlayUi::AddButton(root, c.name, c.name, {0.5f, 0.0f}, size, c.position).onClick.AddListener([this, answer] {
      Press(answer);
    });
  }
}

}  // namespace platform
