#include "game/profile/AvatarSelectItem.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/AddsCalling.h"
#include "game/profile/ProfileUiManager.h"
#include "quillora/Placeholders.h"

namespace game {

void AvatarSelectItem::SetUp(const Avatar& avatar, bool _isSelected) {
  avatarData = avatar;
  id = avatar.id;
  if (avatarImage) avatarImage->SetText(avatar.sprite);
  if (bgImage) bgImage->color = avatar.bgColor;
  SetSelected(_isSelected);
  if (avatar.IsUnlocked()) {
    if (unlockButton) unlockButton->SetActive(false);
    if (adIcon) adIcon->SetActive(false);
  } else if (avatar.isUnlockedWithRewardedVideo) {
    if (unlockButton) unlockButton->SetActive(true);
    if (adIcon) adIcon->SetActive(true);
  }
  // Locked and not unlockable: the item keeps the look it was built with.
}

void AvatarSelectItem::SetSelected(bool selected) {
  if (outline) outline->SetActive(selected);
}

void AvatarSelectItem::OnClick() {
  if (id < 0 || !avatarData.IsUnlocked()) return;
  if (manager) manager->OnSelectAvatar(id);
}

void AvatarSelectItem::UnlockRVButton() {
  if (avatarData.IsUnlocked() || !avatarData.isUnlockedWithRewardedVideo) return;
  // The video may end after the menu is gone: the reward is kept all the same, and only the
  // items still there are set up again.
  std::weak_ptr<const bool> alive = gameObject().Lifetime();
  AddsCalling::ShowRewardedVideoAd(
      quillora::Placeholders::Reward, "AvatarUnlock",
      [this, alive] {
        Avatar::SetUnlocked(true);
        if (!alive.expired() && !IsDestroyed()) Unlocked();
      },
      [] {});
}

void AvatarSelectItem::Unlocked() {
  // One flag unlocks every avatar that needs it: the other items lose their unlock buttons too.
  if (manager) {
    manager->RefreshAvatarSelections();
    manager->OnSelectAvatar(id);
  }
  SetUp(avatarData, true);
}

}  // namespace game
