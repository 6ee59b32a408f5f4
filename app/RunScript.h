#pragma once
// The script of `clearway run` (and `clearway screenshot --app`): what a person does to the app,
// and when. A JSON array of actions, each an object with "at" (unscaled seconds since the start,
// 0 or more) and "do":
//   {"at": 2, "do": "click", "path": "Canvas/Play"}   or "text": "PLAY" (a button's caption)
//   {"at": 3, "do": "tap", "vehicle": "car_1"}
//   {"at": 3, "do": "type", "path": "ProfileCanvas/ProfilePanel/Card/NameField", "text": "Ann"}
//   {"at": 4, "do": "focus", "gained": false}
//   {"at": 5, "do": "network", "online": false}
//   {"at": 6, "do": "closeAd"}
//   {"at": 7, "do": "clock", "advance": 86400}       a jump of the wall clock, in seconds
//   {"at": 8, "do": "quit"}
// Anything else is refused, an unknown key included, so that a typo never silently does nothing.
// A refusal is one line naming the action by its index in the array (counting from 0):
//   script: action 3: unknown action "jump"

#include <optional>
#include <string>
#include <vector>

namespace app {

class RunScript {
 public:
  enum class Kind { Click, Tap, Type, Focus, Network, CloseAd, Clock, Quit };

  struct Action {
    size_t index = 0;  // position in the file's array
    double at = 0;
    Kind kind = Kind::Quit;
    std::string path;     // click by object path (empty when by text); type: the field's path
    std::string text;     // click by caption (empty when by path); type: the text (may be empty)
    std::string vehicle;  // tap
    bool flag = false;    // focus: gained; network: online
    double advance = 0;   // clock: seconds (negative turns the clock back)
  };

  // The script in `text`; nullopt with a one-line reason on any fault.
  static std::optional<RunScript> Parse(const std::string& text, std::string* error);

  // In file order (which is also the order of actions due on the same frame).
  const std::vector<Action>& Actions() const { return actions_; }

  static const char* KindName(Kind kind);

 private:
  std::vector<Action> actions_;
};

}  // namespace app
