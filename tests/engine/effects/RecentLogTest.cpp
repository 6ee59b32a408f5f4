/*
 * Checks that a RecentLog with room for three records keeps the newest ones in order, counts those
 * it dropped, and starts afresh after Clear.
 */
#include <algorithm>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effects/RecentLog.h"

namespace engine {
namespace {

TEST(RecentLog, KeepsTheNewestRecordsInOrderAcrossCompactions) {
  RecentLog<int> log(3);
  std::vector<int> all;
  for (int i = 1; i <= 10; ++i) {
    log.Append(i);
    all.push_back(i);
    // After the fifth append three records are kept, so 3, 4 and 5 are expected and two count as
    // dropped.
    const size_t kept = std::min<size_t>(all.size(), 3);
    const std::vector<int> expected(all.end() - static_cast<std::ptrdiff_t>(kept), all.end());
    const auto records = log.Records();
    EXPECT_EQ(std::vector<int>(records.begin(), records.end()), expected) << "after " << i;
    EXPECT_EQ(log.Dropped(), all.size() - kept);
  }
  log.Clear();
  EXPECT_EQ(log.Size(), 0u);
  EXPECT_EQ(log.Dropped(), 0u);
  log.Append(11);
  EXPECT_EQ(log.Records().front(), 11);
}

}  // namespace
}  // namespace engine
