#pragma once
// The level screen's result panel and multiplier bar, built in code on the engine's UI model for
// the 540 x 960 canvas. docs/screens.md lists the paths.

namespace engine {
class GameObject;
}

namespace game {

class MultiplayerHandler;
class RewardBar;
class UIManager;

// The result panel (hidden until a level ends) over the top of the level-complete and failed
// panels, leaving their rewards and buttons free; with the scene's MultiplayerHandler and
// EmojiManager on `canvas`.
MultiplayerHandler& BuildResultPanel(engine::GameObject& canvas);

// The multiplier bar with its seven cells and its claim button, in the level-complete card;
// wired to the UIManager's RewardBar_ and GetReward2xButton.
RewardBar& BuildRewardBar(engine::GameObject& card, UIManager& ui);

}  // namespace game
