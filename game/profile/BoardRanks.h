#pragma once
// Where the player sits on a generated leaderboard: the rows count up from two ranks above the
// player's, with the player on row 2, except near the top, where no row shows a rank below 1
// and the player moves up to the row its rank falls on.

namespace game {

struct BoardRanks {
  int firstRank = 1;  // the rank on row 0
  int playerRow = 0;  // the row that shows the player

  // `playerRank` below 1 counts as 1.
  static constexpr BoardRanks Around(int playerRank) {
    const int rank = playerRank < 1 ? 1 : playerRank;
    const int first = rank - 2 < 1 ? 1 : rank - 2;
    return {first, rank - first};
  }
  constexpr int RankOfRow(int row) const { return firstRank + row; }
};

}  // namespace game
