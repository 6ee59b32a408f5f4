// The platform file's app-service blocks: faults refused with the key named, values read.

#include <gtest/gtest.h>

#include <string>

#include "platform/PlatformConfig.h"

namespace {

// The whole message is compared, so the full path of the key is part of the contract, index
// included: "maybe" is the second launch and is reported as review.launches[1].
TEST(AppServicesConfig, RefusesFaultsNamingTheKey) {
  struct Case {
    const char* json;
    const char* error;
  };
  // One fault to each text, since a single message is expected. The misspelt "requst" is itself
  // the fault of its case and must stay misspelt. Priority 6 is one above its range.
  const Case cases[] = {
      {R"({"review": {"requst": "ok"}})", "platform file: unknown key \"review.requst\""},
      {R"({"review": {"launches": ["shown", "maybe"]}})",
       "platform file: \"review.launches[1]\" must be \"shown\", \"refused\" or \"error\""},
      {R"({"appUpdate": {"priority": 6}})", "platform file: \"appUpdate.priority\" must be an integer from 0 to 5"},
      {R"({"appUpdate": {"errorCode": ""}})", "platform file: \"appUpdate.errorCode\" must be a non-empty string"},
      {R"({"appUpdate": {"latency": -1}})", "platform file: \"appUpdate.latency\" must be a finite number >= 0"},
      {R"({"notifications": {"fail": "always"}})",
       "platform file: \"notifications.fail\" must be \"none\", \"cancel\" or \"send\""},
      {R"({"screen": {"orientation": "sideways"}})",
       "platform file: \"screen.orientation\" must be \"portrait\", \"portraitUpsideDown\", \"landscapeLeft\" or "
       "\"landscapeRight\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::ParsePlatformConfig(c.json, &error)) << c.json;
    EXPECT_EQ(error, c.error);
  }
}

TEST(AppServicesConfig, ReadsTheAnswers) {
  std::string error;
  // sheetSeconds and available are not compared below, but the parse would fail if either were an
  // unknown key.
  const auto c = platform::ParsePlatformConfig(
      R"({"review": {"launches": ["refused", "error"], "sheetSeconds": 1},
          "appUpdate": {"available": true, "stalenessDays": 9, "complete": "install"},
          "notifications": {"permission": "denied"}, "screen": {"orientation": "landscapeLeft"}})",
      &error);
  // Stops the test with the parser's message before c is dereferenced.
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->appServices.review.launches, (std::vector<std::string>{"refused", "error"}));
  EXPECT_EQ(c->appServices.appUpdate.stalenessDays, 9);
  EXPECT_EQ(c->appServices.appUpdate.complete, "install");
  EXPECT_EQ(c->appServices.notifications.permission, "denied");
  // The file keeps this under "screen", while the parsed config holds it directly in appServices.
  EXPECT_EQ(c->appServices.orientation, "landscapeLeft");
}

}  // namespace
