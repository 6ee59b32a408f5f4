#pragma once
// The dialog that holds the game while there is no network and the player has bought nothing:
// a layout per orientation, a quit button and a retry button. The facade's no-internet gate shows
// it (checkForNoInternetDialog) and slows the game behind it; a retry that finds the network
// hides it again through the facade (disableNoInternetDialog), which puts the time scale back.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace quillora {

class NoInternetDialog : public engine::Component {
 public:
  engine::GameObject* landscape = nullptr;
  engine::GameObject* portrait = nullptr;

  // The quit button: the player gives up; the app closes.
  void quite();
  // The retry button.
  void retry();

 protected:
  void OnEnable() override;

 private:
  // landscape when the screen is landscape-left, else portrait.
  engine::GameObject* Layout() const;
};

}  // namespace quillora
