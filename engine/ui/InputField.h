#pragma once
// A one-line text field: a tap focuses it, typed characters and Backspace edit it, and the edit
// ends (onEndEdit runs with the text) on Enter, on a tap anywhere else on the UI, or when another
// field takes the focus. Only one field has the focus at a time.
//
// The field shows its text in `textComponent` (the Text on its own object when none is set),
// with a caret while focused, and shows `placeholder` instead while it is empty and not focused.
// Text is UTF-8; the character limit counts characters, not bytes, and control characters
// (newlines, tabs) never get in, so the field stays one line.

#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public Selectable {
 public:
  Text* textComponent = nullptr;  // default: the Text on the same object
  Text* placeholder = nullptr;    // optional
  int characterLimit = 16;        // characters; 0 or less: no limit. Default 16
  UiEvent<const std::string&> onEndEdit;

  // The field that has the focus, or null.
  static InputField* Focused();

  const std::string& GetText() const { return text_; }
  // Replaces the text (cut to the limit, control characters dropped) without ending an edit.
  void SetText(const std::string& value);

  bool IsFocused() const { return Focused() == this; }
  // Takes the focus (ending another field's edit first). Refused while the field does not react.
  void Focus();
  // While focused: appends what fits under the limit.
  void Type(const std::string& utf8);
  // While focused: removes the last character.
  void Backspace();
  // While focused: gives up the focus and runs onEndEdit with the text.
  void EndEdit();

  void OnPointerClick(const glm::vec2& where) override;

  ~InputField() override;

 protected:
  void Start() override;
  // A field that goes away while focused drops the focus without ending the edit: its listeners
  // may belong to a screen that is going too.
  void OnDisable() override;

 private:
  Text* Shown() const;
  void Refresh();
  // `value` without control characters and cut to the limit.
  std::string Fit(const std::string& value) const;

  std::string text_;
};

}  // namespace engine
