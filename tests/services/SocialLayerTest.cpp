// The local social layer: start-up, login and share outcomes by configuration, the dialog's
// visibility reports, and results dropped when the layer is replaced.
#include "support/EngineSupport.h"

#include "engine/Engine.h"
#include "engine/Loop.h"
#include "services/SocialService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace wp {
namespace {

using Social = SocialService;

// Drives one SocialService on a virtual-time Loop and compares its callbacks and flags with what
// the configured outcome should give. Start applies settings, calls Init and runs one frame,
// because Init answers from the loop and not inside the call. Test bodies then open a dialog and
// move the clock past its duration. The table tests assign a fresh object to social for each case,
// while inits and visibility belong to the fixture and keep their values until cleared by hand.
class SocialLayerTest : public ::testing::Test {
 protected:
  // The members, restore_ included, are constructed before this body runs, so the restorer exists
  // by the time the global loop pointer is changed.
  SocialLayerTest() { Engine().loop = &loop; }

  void Start(Social::Settings settings = {}) {
    social.SetSettings(settings);
    social.Init([this] { ++inits; }, [this](bool shown) { visibility.push_back(shown); });
    loop.RunFrame();
  }

  Loop loop{Loop::Time::Virtual};
  Social social;
  int inits = 0;
  // Reports in the order they came: false when a dialog covers the game, true when the game is
  // visible again.
  std::vector<bool> visibility;

 private:
  support::EngineRestore restore_;  // last: Engine() comes back before the parts go
};

TEST_F(SocialLayerTest, StartsOnTheLoopAndCanBeToldToFail) {
  for (bool fails : {false, true}) {
    social = Social();
    inits = 0;
    Social::Settings s;
    s.initFails = fails;
    social.SetSettings(s);
    social.Init([this] { ++inits; }, nullptr);
    // Still zero here: Init queues its answer, so a caller can finish its own set-up before the
    // callback runs.
    EXPECT_EQ(inits, 0);
    loop.RunFrame();
    // The callback comes on failure too, so a caller has to ask IsInitialized to learn how it
    // went.
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(social.IsInitialized(), !fails);
    EXPECT_EQ(social.ActivateApp(), !fails);
  }
}

TEST_F(SocialLayerTest, LoginOutcomes) {
  struct Case {
    Social::LoginOutcome outcome;
    bool hasResult, loggedIn, cancelled, hasError;
  } cases[] = {
      {Social::LoginOutcome::Success, true, true, false, false},
      {Social::LoginOutcome::Failure, true, false, false, true},
      {Social::LoginOutcome::Cancel, true, false, true, false},
      {Social::LoginOutcome::NoResult, false, false, false, false},
  };
  const std::vector<std::string> permissions{"public_profile", "email"};
  for (const Case& c : cases) {
    social = Social();
    // Start's callback appends to this fixture vector, so reports of the previous case would break
    // the exact comparison below.
    visibility.clear();
    Social::Settings s;
    s.login = c.outcome;
    s.dialogSeconds = 0.5;
    Start(s);
    int calls = 0;
    std::optional<Social::LoginResult> got;
    social.LogInWithReadPermissions(permissions, [&](const Social::LoginResult* r) {
      ++calls;
      // The result is copied out so that it can be examined after the callback has returned.
      if (r) got = *r;
    });
    EXPECT_TRUE(social.IsDialogOpen());
    EXPECT_EQ(visibility, std::vector<bool>{false}) << "the dialog covers the game";
    // The dialog lasts 0.5 s: at 0.4 s it must still be silent, and at 0.6 s it must have answered
    // exactly once.
    loop.Advance(0.4);
    EXPECT_EQ(calls, 0);
    loop.Advance(0.2);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
    EXPECT_EQ(got.has_value(), c.hasResult);
    EXPECT_EQ(social.IsLoggedIn(), c.loggedIn);
    if (got) {
      EXPECT_EQ(got->Cancelled, c.cancelled);
      EXPECT_EQ(!got->Error.empty(), c.hasError);
      EXPECT_EQ(!got->AccessToken.empty(), c.loggedIn);
      if (c.loggedIn) {
        EXPECT_EQ(got->Permissions, permissions);
        // Checked for a successful login alone: with an empty token, find would return 0 and not
        // npos.
        EXPECT_EQ(got->RawResult.find(got->AccessToken), std::string::npos) << "the token stays out of the text";
      }
    }
  }
  social.LogOut();
  EXPECT_FALSE(social.IsLoggedIn());
}

TEST_F(SocialLayerTest, ShareRecordsPostedLinksOnly) {
  struct Case {
    Social::ShareOutcome outcome;
    bool cancelled, hasError;
    std::size_t links;
  } cases[] = {
      {Social::ShareOutcome::Posted, false, false, 1},
      {Social::ShareOutcome::Cancelled, true, false, 0},
      {Social::ShareOutcome::Error, false, true, 0},
      {Social::ShareOutcome::ErrorAndCancelled, true, true, 0},
  };
  for (const Case& c : cases) {
    social = Social();
    Social::Settings s;
    s.share = c.outcome;
    Start(s);
    std::optional<Social::ShareResult> got;
    social.ShareLink("https://wordpoll.org/share/en/level/3", [&](const Social::ShareResult& r) { got = r; });
    loop.Advance(1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Cancelled, c.cancelled);
    EXPECT_EQ(!got->Error.empty(), c.hasError);
    ASSERT_EQ(social.SharedLinks().size(), c.links);
    // Guards the index: the other outcomes leave the list empty.
    if (c.links) {
      EXPECT_EQ(social.SharedLinks()[0], "https://wordpoll.org/share/en/level/3");
    }
  }
}

TEST_F(SocialLayerTest, RefusalsAnswerWithAnErrorOnTheLoop) {
  struct Case {
    const char* name;
    bool start;
    bool busy;
    const char* url;
  } cases[] = {
      {"not initialised", false, false, "https://a.example/x"},
      {"another dialog open", true, true, "https://a.example/x"},
      {"not a web address", true, false, "file:///etc/passwd"},
  };
  for (const Case& c : cases) {
    social = Social();
    if (c.start) Start();
    // Opens a login dialog first, so the share below meets a busy layer; the login's own answer is
    // of no interest, hence no callback.
    if (c.busy) social.LogInWithReadPermissions({}, nullptr);
    int calls = 0;
    std::string error;
    social.ShareLink(c.url, [&](const Social::ShareResult& r) {
      ++calls;
      error = r.Error;
    });
    // A refusal is not reported from inside ShareLink either; one frame delivers it, without
    // waiting for a dialog's duration.
    EXPECT_EQ(calls, 0) << c.name;
    loop.RunFrame();
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_TRUE(social.SharedLinks().empty()) << c.name;
  }
}

TEST_F(SocialLayerTest, ReplacingTheLayerDropsItsPendingResults) {
  Start();
  int calls = 0;
  social.LogInWithReadPermissions({"email"}, [&](const Social::LoginResult*) { ++calls; });
  // Assigned while the login dialog is still open, so an answer is outstanding at this moment.
  social = Social();
  loop.Advance(2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(social.IsDialogOpen());
}

TEST(SocialLayerSettings, EnvironmentSwitches) {
  setenv("WORDPOLL_SOCIAL_LOGIN", "cancel", 1);
  setenv("WORDPOLL_SOCIAL_SHARE", "error", 1);
  setenv("WORDPOLL_SOCIAL_INIT", "fail", 1);
  setenv("WORDPOLL_SOCIAL_DELAY", "2", 1);
  Social::Settings s = Social::SettingsFromEnvironment();
  EXPECT_EQ(s.login, Social::LoginOutcome::Cancel);
  EXPECT_EQ(s.share, Social::ShareOutcome::Error);
  EXPECT_TRUE(s.initFails);
  EXPECT_DOUBLE_EQ(s.dialogSeconds, 2);
  // An unknown word falls back to Success and a negative delay to 0.3 s.
  setenv("WORDPOLL_SOCIAL_LOGIN", "maybe", 1);
  setenv("WORDPOLL_SOCIAL_DELAY", "-3", 1);
  s = Social::SettingsFromEnvironment();
  EXPECT_EQ(s.login, Social::LoginOutcome::Success);
  EXPECT_DOUBLE_EQ(s.dialogSeconds, 0.3);
  // The environment belongs to the whole process, so values left set would reach later tests that
  // read it.
  for (const char* name :
       {"WORDPOLL_SOCIAL_LOGIN", "WORDPOLL_SOCIAL_SHARE", "WORDPOLL_SOCIAL_INIT", "WORDPOLL_SOCIAL_DELAY"})
    unsetenv(name);
}

}  // namespace
}  // namespace wp
