#pragma once
// An on/off control: a tap flips it, and its listeners hear the new state whenever it changes.
// Its graphic (the check mark, the "on" image) is shown exactly while it is on.

#include <glm/vec2.hpp>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class GameObject;

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  GameObject* graphic = nullptr;  // default none

  bool IsOn() const { return isOn_; }
  // Tells the listeners when the state changes (not when it stays).
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(const glm::vec2& where) override;

 protected:
  void OnCloned(const CloneMap& map) override;

 private:
  void ShowGraphic() const;

  bool isOn_ = true;  // default on
};

}  // namespace engine
