// The watched store tells what was written once it is on disk: at once outside a group, at the
// group's end inside one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/ObservedPrefs.h"

namespace engine {
namespace {

TEST(ObservedPrefs, AGroupsWritesAreHeardInOrderWhenTheGroupEnds) {
  MemoryPrefs inner;
  ObservedPrefs observed(inner);
  std::vector<std::string> heard;
  observed.SetListener([&](std::string_view key, const Json& value) { heard.push_back(std::string(key) + "=" + value.dump()); });

  observed.SetInt("level", 4);
  EXPECT_EQ(heard, std::vector<std::string>{"level=4"});
  observed.BeginGroup();
  observed.SetInt("coins", 1000);
  observed.BeginGroup();
  observed.SetString("granted", "t-1");
  observed.EndGroup();
  observed.SetFloat("volume", 0.1f);
  EXPECT_EQ(heard.size(), 1u) << "nothing of the open group";
  EXPECT_EQ(inner.GetInt("coins"), 1000) << "written through at once";
  observed.EndGroup();
  EXPECT_EQ(heard, (std::vector<std::string>{"level=4", "coins=1000", "granted=\"t-1\"", "volume=0.1"}));
  observed.EndGroup();  // one end too many changes nothing
  observed.SetInt("level", 5);
  EXPECT_EQ(heard.back(), "level=5");
}

}  // namespace
}  // namespace engine
