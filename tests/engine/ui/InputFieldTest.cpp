// The one-line text field the profile's name is typed into: what focuses it, what typing and
// Backspace do to UTF-8 text under the character limit, and every way an edit ends (or does not).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace engine {
namespace {

// Drives text fields in a small world that each test builds for itself, partly by direct calls
// (Focus, Type, Backspace, EndEdit) and partly by taps sent through UiInput::Click. Listeners on
// both fields append "name:text" to one list, so a test can read from it how many edits ended, in
// what order and with what text. The content (GetText) and the text on display are checked apart,
// because the display also carries the caret. Focus is read through the static
// InputField::Focused(), so it is not tied to one Form, and a field must give it up when it is
// switched off or destroyed.
constexpr int kW = 540, kH = 960;

// Two fields side by side (x 20..260 and 280..520, y 400..460) and a button below them.
struct Form {
  Form() : canvas(world.CreateObject("Canvas")) {
    canvas.AddComponent<Canvas>();
    first = &AddField("First", {20, 400});
    second = &AddField("Second", {280, 400});
    GameObject& button = canvas.AddChild("Button");
    button.AddComponent<RectTransform>().Place({0, 0}, {200, 100}, {20, 100});
    button.AddComponent<Image>();
    button.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
  }

  InputField& AddField(const char* name, glm::vec2 lowerLeft) {
    GameObject& o = canvas.AddChild(name);
    o.AddComponent<RectTransform>().Place({0, 0}, {240, 60}, lowerLeft);
    o.AddComponent<Image>();
    o.AddComponent<Text>();
    // The hint is a child with its own Text, so it can be switched on and off without touching the
    // Text that shows the typed content.
    GameObject& hint = o.AddChild("Placeholder");
    InputField& field = o.AddComponent<InputField>();
    field.placeholder = &hint.AddComponent<Text>();
    // The listener keeps the name as a bare pointer, so pass a string literal or something else
    // that outlives the field.
    field.onEndEdit.AddListener(
        [this, name](const std::string& text) { ended.push_back(std::string(name) + ":" + text); });
    return field;
  }

  bool Tap(float x, float y) { return UiInput::Click(world, {x, y}, kW, kH); }
  // Reads the Text next to the field without a null check, so it suits only fields built with one,
  // as AddField does.
  static const std::string& Shown(const InputField& field) { return field.gameObject().GetComponent<Text>()->text; }

  // Must stay declared before canvas: members are initialised in this order, and canvas is bound
  // to an object that the world creates.
  World world;
  GameObject& canvas;
  InputField* first = nullptr;
  InputField* second = nullptr;
  std::vector<std::string> ended;
  int clicks = 0;
};

TEST(InputFieldTest, TypingKeepsToTheLimitInCharactersAndLeavesControlCharactersOut) {
  struct Case {
    const char* name;
    int limit;
    std::vector<std::string> typed;  // one Type call each; "\b" is a Backspace
    std::string text;
  } cases[] = {
      {"plain", 16, {"A", "n", "n"}, "Ann"},
      {"cut at the limit", 4, {"Anna", "bel"}, "Anna"},
      {"limit in characters, not bytes", 3, {"Zoë", "x"}, "Zoë"},
      {"four-byte characters",
       2,
       {"\xF0\x9F\x9A\x97\xF0\x9F\x9A\x95\xF0\x9F\x9A\x99"},
       "\xF0\x9F\x9A\x97\xF0\x9F\x9A\x95"},
      {"no limit", 0, {std::string(40, 'a')}, std::string(40, 'a')},
      {"control characters", 16, {"A\nn\tn\r\x7f"}, "Ann"},
      {"backspace takes a whole character", 16, {"Zoë", "\b"}, "Zo"},
      {"backspace on nothing", 16, {"\b", "\b", "A"}, "A"},
      {"room again after a backspace", 3, {"abc", "\b", "d"}, "abd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form form;
    // The limit counts characters: "Zoë" takes four bytes yet fits a limit of 3, and the "x" typed
    // after it is dropped. A limit of 0 lets all 40 letters in.
    form.first->characterLimit = c.limit;
    form.first->Focus();
    for (const std::string& t : c.typed) {
      // Only a string that is exactly "\b" becomes a Backspace; one inside a longer string would
      // go to Type with the rest.
      if (t == "\b") {
        form.first->Backspace();
      } else {
        form.first->Type(t);
      }
    }
    EXPECT_EQ(form.first->GetText(), c.text);
    form.first->EndEdit();
    EXPECT_EQ(form.ended, std::vector<std::string>{"First:" + c.text});
  }
}

TEST(InputFieldTest, ATapFocusesAndATapElsewhereOrAnotherFieldEndsTheEdit) {
  Form form;
  form.first->Type("lost");  // not focused: nothing happens
  EXPECT_EQ(form.first->GetText(), "");
  EXPECT_TRUE(form.Tap(100, 430));
  ASSERT_TRUE(form.first->IsFocused());
  form.first->Type("Ann");
  EXPECT_EQ(Form::Shown(*form.first), "Ann|") << "a caret while focused";
  EXPECT_TRUE(form.Tap(100, 430));  // a second tap on the same field keeps the edit going
  EXPECT_TRUE(form.ended.empty());

  // x 400 lies in the second field (280..520). One tap does two things: it ends the first edit,
  // which also removes its caret, and it starts the second.
  EXPECT_TRUE(form.Tap(400, 430));  // the other field takes the focus
  EXPECT_EQ(form.ended, std::vector<std::string>{"First:Ann"});
  EXPECT_TRUE(form.second->IsFocused());
  EXPECT_EQ(Form::Shown(*form.first), "Ann");
  form.second->Type("Bo");

  EXPECT_TRUE(form.Tap(100, 150));  // a button: the edit ends before the button reacts
  EXPECT_EQ(form.ended, (std::vector<std::string>{"First:Ann", "Second:Bo"}));
  EXPECT_EQ(form.clicks, 1);
  EXPECT_EQ(InputField::Focused(), nullptr);

  // Nothing is typed after this Focus, yet the end of the edit is still reported below, so a
  // listener cannot take the event to mean that the text changed.
  form.second->Focus();
  EXPECT_FALSE(form.Tap(400, 800));  // nothing there: still the edit ends
  EXPECT_EQ(form.ended.size(), 3u);
  form.second->EndEdit();  // not focused any more: no second end
  EXPECT_EQ(form.ended.size(), 3u);
}

TEST(InputFieldTest, TheCaretAndThePlaceholderFollowTheFocus) {
  Form form;
  const GameObject& hint = form.first->placeholder->gameObject();
  form.first->SetText("");
  EXPECT_TRUE(hint.ActiveSelf()) << "empty and not focused";
  form.first->Focus();
  // Focus alone hides the hint, even though the text is still empty; after the edit it stays
  // hidden because there is now an "A".
  EXPECT_FALSE(hint.ActiveSelf());
  EXPECT_EQ(Form::Shown(*form.first), "|");
  form.first->Type("A");
  form.first->EndEdit();
  EXPECT_FALSE(hint.ActiveSelf());
  EXPECT_EQ(Form::Shown(*form.first), "A");
  // This Form sets no limit, so the cut after 16 characters comes from the field's default, and it
  // applies to SetText as well as to typing.
  form.first->SetText("Longer than sixteen characters");
  EXPECT_EQ(form.first->GetText(), "Longer than sixt");
  EXPECT_TRUE(form.ended.size() == 1u) << "setting the text is no edit";
}

TEST(InputFieldTest, AFieldThatGoesAwayOrDoesNotReactHoldsNoFocus) {
  Form form;
  form.first->Focus();
  form.first->Type("Ann");
  // Deactivation drops the focus and the caret but keeps the typed text. Unlike EndEdit or a tap
  // elsewhere, it does not call the onEndEdit listeners.
  form.first->gameObject().SetActive(false);
  EXPECT_EQ(InputField::Focused(), nullptr);
  EXPECT_TRUE(form.ended.empty()) << "its screen may be going too";
  EXPECT_EQ(Form::Shown(*form.first), "Ann");

  form.second->interactable = false;
  form.second->Focus();
  EXPECT_EQ(InputField::Focused(), nullptr);
  // The tap counts as taken although the field refuses the focus: the result says that something
  // was hit, not that it reacted.
  EXPECT_TRUE(form.Tap(400, 430));
  EXPECT_EQ(InputField::Focused(), nullptr);

  {
    // The inner scope destroys this Form while its field has the focus; a pointer left behind in
    // Focused() would refer to a dead object.
    Form other;
    other.first->Focus();
  }
  EXPECT_EQ(InputField::Focused(), nullptr) << "a destroyed field gives the focus up";
}

}  // namespace
}  // namespace engine
