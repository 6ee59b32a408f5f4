// The local leaderboard's names come from a remote document; a list the boards cannot draw
// distinct names from is refused and the list in use stays.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/FrameLoop.h"
#include "game/gameplay/GameConstant.h"
#include "game/remote/GetRemoteConfigValuesForLocalNames.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game {
namespace {

// Feeds candidate name documents to the remote-config component and checks which of them replaces
// the list in use. A case puts a one-name list and a document into the static holders, runs one
// frame so that the component does its work, then reads the list back.
class LocalNames : public testing::FreshGame {};

TEST_F(LocalNames, AListThatCannotFillABoardIsRefused) {
  const std::string ten = R"("Ana","Ben","Cleo","Dev","Eli","Fay","Gus","Hana","Ivo","Jun")";
  struct Case {
    const char* name;
    std::string document;
    bool taken;
  } cases[] = {
      {"short", R"({"nameList": ["Ana","Ben","Cleo"]})", false},
      {"duplicate", R"({"nameList": [)" + ten + R"(,"Ana"]})", false},
      {"empty name", R"({"nameList": [)" + ten + R"(,""]})", false},
      {"the player's own", R"({"nameList": [)" + ten + R"(,"You"]})", false},
      {"good", R"({"nameList": [)" + ten + R"(]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded again for each case, so a refusal shows as the one kept name and not as a leftover of
    // the case before.
    GameConstant::localNamesProcessed = std::vector<std::string>{"kept"};
    GameConstant::localNames = c.document;
    engine::World world;
    engine::FrameLoop loop{world};
    world.CreateObject("Names").AddComponent<GetRemoteConfigValuesForLocalNames>();
    loop.StepFrame();
    ASSERT_TRUE(GameConstant::localNamesProcessed.has_value());
    // Ten names mean the document was taken, one means it was refused.
    EXPECT_EQ(GameConstant::localNamesProcessed->size(), c.taken ? 10u : 1u);
    EXPECT_EQ(GameConstant::localNamesProcessed->front(), c.taken ? "Ana" : "kept");
  }
}

}  // namespace
}  // namespace game
