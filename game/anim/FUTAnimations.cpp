/*
 * Plays a banner's parts in and out with two chained sequences, and passes control on when the
 * banner closes. Enabling the object resets the parts and starts the entry; from there either the
 * continue press or the tutorial variant ends the showing. The delayed calls, sequences and the
 * tutorial's flight carry this component as their target. The flags in GameConstant decide who
 * starts the board's intro: this banner, or the pop-up that opens after it.
 */
#include "game/anim/FUTAnimations.h"

#include "engine/core/CloneMap.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/anim/CarAnimation.h"
#include "game/anim/TweenManager.h"
#include "game/flow/SoundController.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/PowerUps.h"

namespace game {

using engine::Ease;

namespace {

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

void FUTAnimations::OnEnable() {
  engine::Tweens& tw = world().tweens();
  // A banner shown again starts over rather than finishing what its last showing left.
  entrySequence.Kill();
  exitSequence.Kill();
  const Positions& p = positions;
  if (blackBG) engine::Fade(tw, *blackBG, 0.0f, 0.01f);
  if (character) engine::LocalMoveY(tw, character->transform(), p.characterHidden, 0.01f);
  if (continueButton) engine::Scale(tw, continueButton->transform(), 0.0f, 0.01f);
  if (avoidThePolicemenText) engine::LocalMoveY(tw, avoidThePolicemenText->transform(), p.textHidden, 0.01f);
  if (policemanLogo) engine::LocalMoveY(tw, policemanLogo->transform(), p.logoHidden, 0.01f);
  // The character is looked up when the call fires, not now, so one cleared meanwhile is skipped.
  // Enabling its TweenManager runs that component's OnEnable, which starts the tweens switched on
  // there.
  tw.DelayedCall(2.0f,
                 [this] {
                   if (!character) return;
                   if (TweenManager* tm = character->GetComponent<TweenManager>()) tm->SetEnabled(true);
                 })
      .SetTarget(this);

  // Each step is appended behind the one before. With all parts present the steps add up to 1 + 2
  // + 0.25 + 0.25 + 0.75 + 0.75 + 0.5 = 5.5 s; a missing part drops its steps and the later ones
  // move up.
  entrySequence = tw.NewSequence();
  // The shade's fade starts from clear: it begins in the frame of the 0.01 s set-up above.
  if (blackBG) entrySequence.Append(engine::Fade(tw, *blackBG, 0.97f, 1.0f).SetEase(Ease::OutBack).From(0.0f));
  if (character) {
    engine::Transform& t = character->transform();
    entrySequence.Append(engine::LocalMoveY(tw, t, p.characterShown, 2.0f).SetEase(Ease::OutBack));
    entrySequence.Append(engine::Scale(tw, t, 1.05f, 0.25f).SetEase(Ease::OutBounce));
    entrySequence.Append(engine::Scale(tw, t, 1.0f, 0.25f).SetEase(Ease::InBounce));
  }
  // The last three have no ease of their own: the sequence's OutBack shapes them.
  if (policemanLogo) {
    entrySequence.Append(engine::LocalMoveY(tw, policemanLogo->transform(), p.logoShown, 0.75f).SetEase(Ease::Linear));
  }
  if (avoidThePolicemenText) {
    entrySequence.Append(
        engine::LocalMoveY(tw, avoidThePolicemenText->transform(), p.textShown, 0.75f).SetEase(Ease::Linear));
  }
  if (continueButton) entrySequence.Append(engine::Scale(tw, continueButton->transform(), 1.0f, 0.5f).SetEase(Ease::Linear));
  entrySequence.SetEase(Ease::OutBack).SetTarget(this);
}

// Points the copy at its own parts; otherwise a cloned banner would animate those of its template.
void FUTAnimations::OnCloned(const engine::CloneMap& map) {
  map.Remap(blackBG);
  map.Remap(particleEffect);
  map.Remap(policemanLogo);
  map.Remap(character);
  map.Remap(avoidThePolicemenText);
  map.Remap(continueButton);
  map.Remap(destination);
  map.Remap(levelData);
}

// The banner's own board comes first; without one, or when it has no intro, the board being played
// is tried.
void FUTAnimations::ActivateIntro() {
  if (levelData && levelData->carAnimation) {
    levelData->carAnimation->gameObject().SetActive(true);
  } else {
    CarAnimation::ActivateBoardIntro();
  }
}

void FUTAnimations::Btn() {
  engine::Tweens& tw = world().tweens();
  // Whether the pop-up follows is decided at the press: the pop-up's closing then plays the intro.
  const bool introNow = !GameConstant::PopUpToShow;
  // Captured by value below as well, so the closing call knows whether the intro was already timed
  // here and does not start it a second time.
  if (introNow) tw.DelayedCall(1.0f, [this] { ActivateIntro(); }).SetTarget(this);
  engine::LogInfo("Timeeee:");
  // What is left of the entry would fight the exit for the same values.
  entrySequence.Kill();
  exitSequence.Kill();
  exitSequence = tw.NewSequence();
  const Positions& p = positions;
  if (continueButton) exitSequence.Append(engine::Scale(tw, continueButton->transform(), 0.0f, 0.5f).SetEase(Ease::Linear));
  if (avoidThePolicemenText) {
    exitSequence.Append(engine::LocalMoveY(tw, avoidThePolicemenText->transform(), p.textHidden, 1.0f).SetEase(Ease::Linear));
  }
  if (policemanLogo) {
    exitSequence.Append(engine::LocalMoveY(tw, policemanLogo->transform(), p.logoHidden, 0.75f).SetEase(Ease::Linear));
  }
  if (character) exitSequence.Append(engine::Scale(tw, character->transform(), 0.0f, 0.75f).SetEase(Ease::OutBack));
  if (blackBG) exitSequence.Append(engine::Fade(tw, *blackBG, 0.0f, 1.0f).SetEase(Ease::OutBack));
  exitSequence.SetEase(Ease::OutBack).SetTarget(this);
  // Hidden at once rather than at the end of its shrink, so it takes no second press that would
  // time another hand-off.
  Show(continueButton, false);
  Show(particleEffect, false);
  // Three outcomes after a second. Flag set and a pop-up object present: it opens, and FUTshowing
  // stays set. No pop-up to open, intro timed at the press: only FUTshowing is cleared. No pop-up
  // to open, but one was expected at the press: both flags are cleared and the intro starts here.
  // The banner closes in each case.
  tw.DelayedCall(1.0f,
                 [this, introNow] {
                   LevelController* lc = LevelController::Instance;
                   if (GameConstant::PopUpToShow && lc && lc->popUpScript) {
                     lc->popUpScript->SetActive(true);
                   } else {
                     GameConstant::FUTshowing = false;
                     // A pop-up flagged after the press that cannot open must not leave the board
                     // without its intro.
                     if (!introNow) {
                       GameConstant::PopUpToShow = false;
                       ActivateIntro();
                     }
                   }
                   gameObject().SetActive(false);
                 })
      .SetTarget(this);
}

void FUTAnimations::Tutorial() {
  engine::Tweens& tw = world().tweens();
  if (blackBG) blackBG->SetEnabled(false);
  Show(particleEffect, false);
  Show(policemanLogo, false);
  Show(avoidThePolicemenText, false);
  Show(continueButton, false);
  // The hand-off below hangs on the end of the character's flight, so with no character the banner
  // just closes.
  if (!character) {
    gameObject().SetActive(false);
    return;
  }
  engine::GameObject* ch = character;
  // Tweens on the character can be held under its transform, its rect or its image (TweenManager's
  // shake uses the rect), so all three are cleared. This must come before the flight is created,
  // or the flight could be killed too.
  tw.Kill(&ch->transform());
  if (auto* rect = ch->GetComponent<engine::RectTransform>()) tw.Kill(rect);
  if (auto* image = ch->GetComponent<engine::Image>()) tw.Kill(image);
  if (TweenManager* tm = ch->GetComponent<TweenManager>()) tm->SetEnabled(false);
  // With no destination the character flies to where it already is: the second still passes and
  // the hand-off still runs.
  const glm::vec3 to = destination ? destination->Position() : ch->transform().Position();
  engine::Move(tw, ch->transform(), to, 1.0f).SetTarget(this).OnComplete([this, ch] {
    // Activating an object that is already active changes nothing; switching it off first makes
    // the confetti start over.
    if (UIManager* ui = UIManager::Instance; ui && ui->confettiParitcle) {
      ui->confettiParitcle->SetActive(false);
      ui->confettiParitcle->SetActive(true);
    }
    if (auto* image = ch->GetComponent<engine::Image>()) engine::Fade(world().tweens(), *image, 0.0f, 1.0f);
    if (SoundController* s = SoundController::instance) s->PowerUpsUnlockingSound();
    if (PowerUps* p = PowerUps::instance) {
      p->OnInitialized();
      p->ActivateTutorialHand(true);
    }
    gameObject().SetActive(false);
  });
}

}  // namespace game
