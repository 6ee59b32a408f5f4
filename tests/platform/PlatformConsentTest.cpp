// The consent library: the info update's answer and latency, the form's answers headless and in
// the window's dialog, and what they allow.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

// Drives the consent service through its info update and form, then checks the answers, the status
// and whether ads may be requested. Ask nests the form request in the update's callback; both
// callbacks write into the shared answers member, so nothing changes there until Run steps the
// world. A test that loops over cases clears answers before each Start. Headless, the JSON
// settings choose the form's answer; in interactive mode a click on the dialog's buttons does.
class PlatformConsentTest : public PlatformFixture {
 protected:
  // The flags are kept apart from the errors because an empty error alone cannot tell success from
  // no answer yet.
  struct Answers {
    bool updateAnswered = false;
    std::optional<FormError> updateError;
    bool formAnswered = false;
    std::optional<FormError> formError;
  };

  // Asks for the info update and, when it succeeds, for the form, as the SDK does.
  void Ask() {
    // The true comes back as tagForUnderAgeOfConsent in LastRequest(), which the first test reads.
    platform->consent().RequestConsentInfoUpdate({true}, [this](std::optional<FormError> error) {
      answers.updateAnswered = true;
      answers.updateError = error;
      // Stopping here keeps formAnswered false after a failed update, as the "error" row expects.
      if (error) return;
      platform->consent().LoadAndShowConsentFormIfRequired([this](std::optional<FormError> formError) {
        answers.formAnswered = true;
        answers.formError = formError;
      });
    });
  }

  Answers answers;
};

TEST_F(PlatformConsentTest, AnswersAsThePlatformFileSays) {
  struct Case {
    const char* json;
    bool updateAnswered;
    bool updateError;
    bool formAnswered;
    bool formError;
    ConsentStatus status;
    bool canRequestAds;
  };
  // Declining is an answer, not an error: formError stays empty while the status stays Required
  // and ads stay off. Outcome "never" and a null latency both mean that no callback runs at all.
  const Case cases[] = {
      {R"({"consent": {"outcome": "ok"}})", true, false, true, false, ConsentStatus::NotRequired, true},
      {R"({"consent": {"outcome": "error"}})", true, true, false, false, ConsentStatus::Unknown, false},
      {R"({"consent": {"outcome": "never"}})", false, false, false, false, ConsentStatus::Unknown, false},
      {R"({"consent": {"latency": null}})", false, false, false, false, ConsentStatus::Unknown, false},
      {R"({"consent": {"formRequired": true, "form": "accept"}})", true, false, true, false, ConsentStatus::Obtained, true},
      {R"({"consent": {"formRequired": true, "form": "decline"}})", true, false, true, false, ConsentStatus::Required, false},
      {R"({"consent": {"formRequired": true, "form": "error"}})", true, false, true, true, ConsentStatus::Required, false},
  };
  for (const Case& c : cases) {
    answers = {};
    Start(c.json);
    Ask();
    Run(1.0);
    EXPECT_EQ(answers.updateAnswered, c.updateAnswered) << c.json;
    EXPECT_EQ(answers.updateError.has_value(), c.updateError) << c.json;
    EXPECT_EQ(answers.formAnswered, c.formAnswered) << c.json;
    EXPECT_EQ(answers.formError.has_value(), c.formError) << c.json;
    EXPECT_EQ(platform->consent().Status(), c.status) << c.json;
    EXPECT_EQ(platform->consent().CanRequestAds(), c.canRequestAds) << c.json;
    EXPECT_TRUE(platform->consent().LastRequest().tagForUnderAgeOfConsent) << c.json;
  }
}

TEST_F(PlatformConsentTest, TheInfoUpdateAnswersAfterItsLatency) {
  Start(R"({"consent": {"latency": 0.5}})");
  Ask();
  // 0.45 s is 90 steps of 1/200 s, short of the 0.5 s latency; the next 0.1 s brings the total to
  // 0.55 s, past it.
  Run(0.45);
  EXPECT_FALSE(answers.updateAnswered);
  Run(0.1);
  EXPECT_TRUE(answers.updateAnswered);
}

TEST_F(PlatformConsentTest, InTheWindowTheDialogAnswers) {
  struct Case {
    const char* fileSays;
    const char* button;
    ConsentStatus status;
  };
  // A person answers in the window: the button decides, not the file.
  const Case cases[] = {
      {"decline", "ConsentForm/Panel/Accept", ConsentStatus::Obtained},
      {"accept", "ConsentForm/Panel/Decline", ConsentStatus::Required},
  };
  for (const Case& c : cases) {
    answers = {};
    Start(std::string(R"({"consent": {"formRequired": true, "form": ")") + c.fileSays + R"("}})", /*interactive=*/true);
    Ask();
    // Long enough for the update to answer and the form to open; the file's own answer must still
    // not have been applied by then.
    Run(2.0);
    ASSERT_TRUE(platform->consent().FormShowing()) << c.button;
    EXPECT_FALSE(answers.formAnswered);
    engine::GameObject* button = world.Find(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    ASSERT_NE(world.Find("ConsentForm/Panel/Message"), nullptr);
    // Click delivers the answer before it returns, so the callback, the status and FormShowing are
    // checked with no step in between.
    EXPECT_TRUE(button->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(answers.formAnswered) << c.button;
    EXPECT_FALSE(answers.formError) << c.button;
    EXPECT_EQ(platform->consent().Status(), c.status) << c.button;
    EXPECT_FALSE(platform->consent().FormShowing());
    // FormShowing turns false with the click, but the dialog's objects are looked for only after
    // two more steps.
    Run(0.01);
    EXPECT_EQ(world.Find("ConsentForm"), nullptr) << "the dialog goes with the answer";
  }
}

}  // namespace
}  // namespace platform::test
