#include <gtest/gtest.h>

#include "engine/json/Json.h"

namespace engine {
namespace {

// Every reader of outside input goes through ParseJson: whatever the text, it answers, it never
// throws.
TEST(ParseJson, RefusesWhatIsNotJsonWithAReason) {
  for (const char* text : {"{", "{\"a\": }", "", "1e999", "[1e400]", "\"\\ud800\""}) {
    std::string error;
    EXPECT_FALSE(ParseJson(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_FALSE(error.starts_with("[json.exception")) << error;
  }
  std::optional<Json> ok = ParseJson(R"({"seed": 12, "x": [1.5, "a"]})");
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)["seed"], 12);
}

}  // namespace
}  // namespace engine
