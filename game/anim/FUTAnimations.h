#pragma once
// A first-use banner's own animation. When the banner shows, its parts are put out of sight and
// brought in one after the other (the shade darkens, the character card rises and bounces, the
// logo drops in, the text rises, the continue button grows); Continue (`Btn`) plays them out again
// and hands the board over: its intro a second later, or the offer pop-up when one waits for the
// banner, and the banner closes a second after the press. This is the only place of that
// hand-off; UIManager::FUTContinueButton comes here.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace game {

class LevelData;

class FUTAnimations : public engine::Component {
 public:
  // Where the parts rest and where they wait out of sight (local y, added to their layout).
  // Defaults: the values of the 1080-wide artwork the banners were drawn for.
  struct Positions {
    float characterHidden = -1484.0f;
    float characterShown = 45.0f;
    float logoHidden = 1146.0f;
    float logoShown = 534.0f;
    float textHidden = -1260.0f;
    float textShown = -385.0f;
  };

  engine::Image* blackBG = nullptr;  // the shade behind everything
  engine::GameObject* particleEffect = nullptr;
  engine::GameObject* policemanLogo = nullptr;
  engine::GameObject* character = nullptr;  // its TweenManager is enabled 2 s after the banner shows
  engine::GameObject* avoidThePolicemenText = nullptr;
  engine::GameObject* continueButton = nullptr;
  engine::Transform* destination = nullptr;  // where the power-up tutorial sends the character
  engine::Sequence entrySequence;
  engine::Sequence exitSequence;
  LevelData* levelData = nullptr;  // the board whose intro follows; null: the board being played
  Positions positions;

  // Continue: the exit, then the board's intro or the waiting pop-up; the banner closes 1 s later.
  void Btn();
  // The power-up tutorial's variant: the character flies to `destination` and the power-up's
  // tutorial hand takes over.
  void Tutorial();

 protected:
  void OnEnable() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void ActivateIntro();
};

}  // namespace game
