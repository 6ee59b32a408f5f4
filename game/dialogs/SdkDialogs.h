#pragma once
// The SDK's dialogs as the game draws them, built under the facade's object in the start scene so
// they survive every scene load: the rating dialog (Quillora/RateUsDialog, two designs in a
// portrait and a landscape layout each), the no-internet dialog (Quillora/NoInternetDialog), the
// store's review flow (Quillora/GooglePlayReviewManager) and the daily reminder
// (Quillora/DailyNotification). docs/dialogs.md lists every path.

namespace engine {
class Scene;
}

namespace game {

// Needs the facade's object ("Quillora") in `scene`; does nothing without it.
void BuildSdkDialogs(engine::Scene& scene);

}  // namespace game
