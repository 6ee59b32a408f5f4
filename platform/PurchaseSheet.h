#pragma once
// The store's purchase sheet: the phone's own screen that asks the player to pay, drawn over
// everything like the test ad ("PurchaseSheet", with the product and its price, and the buttons
// "PurchaseSheet/Buy", "Decline", "Cancel", "Defer" and "Fail"). While it is up the app has lost
// focus, as on a phone, so the app-open ad's pause around a purchase is exercised for real: the
// sheet takes focus when it opens and gives it back as it closes, before the answer is told.
//
// Headless the scripted answer comes `latency` seconds after opening; a button answers at once
// (the run script's click). In the window only the buttons answer.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace platform {

class Platform;

class PurchaseSheet {
 public:
  enum class Answer { Buy, Decline, Cancel, Defer, Fail };
  static std::string_view AnswerName(Answer answer);  // "buy", "decline", "cancel", "defer", "fail"
  static std::optional<Answer> AnswerNamed(std::string_view name);

  explicit PurchaseSheet(Platform& platform) : platform_(&platform) {}
  ~PurchaseSheet();
  PurchaseSheet(const PurchaseSheet&) = delete;
  PurchaseSheet& operator=(const PurchaseSheet&) = delete;

  // Opens the sheet for one product. `answered` runs once, on the main thread, after focus is
  // back. False (nothing opens) while a sheet is already up.
  bool Open(const std::string& product, const std::string& priceText, Answer scripted, double latency,
            std::function<void(Answer)> answered);
  bool Showing() const { return showing_; }
  const std::string& ShowingProduct() const { return product_; }
  // As a press of the answer's button; nothing when no sheet is up.
  void Press(Answer answer);

 private:
  void Draw(const std::string& priceText);

  Platform* platform_;
  bool showing_ = false;
  std::string product_;
  uint64_t timer_ = 0;
  std::function<void(Answer)> answered_;
  engine::GameObject* overlay_ = nullptr;
  std::weak_ptr<const bool> overlayAlive_;
};

}  // namespace platform
