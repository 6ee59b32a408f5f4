#pragma once
// The player's coins, changed in one place. A credit or a spend updates the total in memory, writes
// it to the store and flushes it, and refreshes every coin label on screen, all at once: a scene
// that reloads the coins from the store afterwards sees the same total.

namespace game {

class Wallet {
 public:
  // The stored total (also brought into memory).
  static int Balance();
  // Adds `amount` (0 or more; a negative amount is refused and changes nothing).
  static void Credit(int amount);
  // The same, for a credit whose arrival an effect shows (coins flying to the counter, which
  // counts up when they land): memory and the store change at once, the labels are the effect's.
  static void CreditShownLater(int amount);
  // Takes `amount` (0 or more) if the player has that much; false, and nothing changes, otherwise.
  static bool Spend(int amount);

 private:
  static void Store(int total, bool refreshLabels);
};

}  // namespace game
