#pragma once
// The level screen's power-up bar, built on the widget kit for the 540 x 960 canvas: a button per
// power-up in the bottom corners (count, ad offer, lock with its level, the fill that drains while
// Pedestrian Vanish runs) and the hint's button between them, the Hollow Car's instructions while
// it is armed, the hint's notice, and the power-up tutorials' banners, backdrop and hands.
// Everything but the three buttons lets taps through to the board.
//
// Objects, under the canvas:
//   PowerUps                              the PowerUps component; fills the canvas, draws nothing
//     BG                                  tutorial backdrop (hidden)
//     HollowCarFTU                        the armed Hollow Car's hint (hidden)
//     HintNotice                          "No vehicle can go right now" (hidden)
//     HollowCar, PedestrianVanish, Hint   the buttons; each has
//       Face/Icon, Face/Name
//       Fill                              the draining fill (hidden; only Pedestrian Vanish uses it)
//       CountPanel/CountText              uses in stock
//       AdIcon                            a rewarded ad earns a use (hidden)
//       Locked/LevelText                  the lock; "LVL 15" / "LVL 17" / "LVL 20"
//     CarHand, PedestrianHand             tutorial hands over the buttons (hidden)
//     CarTutorial, PedestrianTutorial     the tutorials' banners (hidden); Card/TryButton closes

#include "engine/core/GameObject.h"
#include "game/gameplay/PowerUps.h"

namespace game {

PowerUps& BuildPowerUpBar(engine::GameObject& canvas);

}  // namespace game
