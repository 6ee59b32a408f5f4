#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

InputField* focused = nullptr;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The caret drawn after the text while the field is focused.
constexpr const char* kCaret = "|";

}  // namespace

InputField* InputField::Focused() { return focused; }

InputField::~InputField() {
  if (focused == this) focused = nullptr;
}

void InputField::Start() { Refresh(); }

void InputField::OnDisable() {
  if (focused != this) return;
  focused = nullptr;
  // Only the text: switching objects on or off in the middle of a deactivation is not safe.
  if (Text* shown = Shown()) shown->SetText(text_);
}

std::string InputField::Fit(const std::string& value) const {
  std::string out;
  int characters = 0;
  for (size_t i = 0; i < value.size();) {
    size_t end = i + 1;
    while (end < value.size() && IsContinuation(static_cast<unsigned char>(value[end]))) ++end;
    const unsigned char lead = static_cast<unsigned char>(value[i]);
    const bool control = lead < 0x20 || lead == 0x7F;
    if (!control) {
      if (characterLimit > 0 && characters >= characterLimit) break;
      out.append(value, i, end - i);
      ++characters;
    }
    i = end;
  }
  return out;
}

void InputField::SetText(const std::string& value) {
  text_ = Fit(value);
  Refresh();
}

void InputField::Focus() {
  if (focused == this || !IsInteractable()) return;
  if (focused) focused->EndEdit();
  focused = this;
  Refresh();
}

void InputField::Type(const std::string& utf8) {
  if (!IsFocused()) return;
  SetText(text_ + utf8);
}

void InputField::Backspace() {
  if (!IsFocused() || text_.empty()) return;
  size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  text_.erase(end);
  Refresh();
}

void InputField::EndEdit() {
  if (!IsFocused()) return;
  focused = nullptr;
  Refresh();
  // A copy: a listener may set the text again (a refused value put back).
  const std::string value = text_;
  onEndEdit.Invoke(value);
}

void InputField::OnPointerClick(const glm::vec2& /*where*/) { Focus(); }

Text* InputField::Shown() const { return textComponent ? textComponent : gameObject().GetComponent<Text>(); }

void InputField::Refresh() {
  const bool isFocused = focused == this;
  if (Text* shown = Shown()) shown->SetText(isFocused ? text_ + kCaret : text_);
  if (placeholder) placeholder->gameObject().SetActive(text_.empty() && !isFocused);
}

}  // namespace engine
