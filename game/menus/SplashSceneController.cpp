#include "game/menus/SplashSceneController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

std::string SplashSceneController::PercentText(float timer, float duration) {
  // Multiplied before dividing: a progress that is exactly a half (in binary) stays exact, so it
  // is the tie rule that decides it, not a rounding error of the division.
  const double percent = static_cast<double>(timer) * 100.0 / static_cast<double>(duration);
  double whole = std::floor(percent);
  const double rest = percent - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return std::to_string(static_cast<long long>(whole)) + "%";
}

void SplashSceneController::Awake() {
  if (LogoArea) LogoArea->SetActive(false);
}

void SplashSceneController::Start() {
  StartRoutine(ShowLogo());
  StartRoutine(Fill());
}

engine::Routine SplashSceneController::ShowLogo() {
  co_await engine::WaitSecondsRealtime{1.0};
  if (LogoArea) LogoArea->SetActive(true);
}

engine::Routine SplashSceneController::Fill() {
  float timer = 0.0f;
  while (timer < durationInSeconds) {
    if (loadingText) loadingText->SetText(PercentText(timer, durationInSeconds));
    if (loadingFillerBar) loadingFillerBar->fillAmount = timer / durationInSeconds;
    timer += world().clock().DeltaTime();
    co_await engine::NextFrame{};
  }
  if (loadingText) loadingText->SetText("100%");
  if (loadingFillerBar) loadingFillerBar->fillAmount = 1.0f;
}

}  // namespace game
