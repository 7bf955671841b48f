// The social side of the bridge against the local social layer: start-up and activation, the
// login codes, the share codes and the shared-link address.
#include "ServicesTestSupport.h"
#include "services/BridgeController.h"

#include <optional>
#include <string>
#include <vector>

namespace wp {
namespace {

using Social = SocialService;

// Exercises BridgeController's social calls against SocialService with scripted outcomes, and
// checks the codes, log lines and game time scale that come back. The bridge is a single shared
// instance, so it is reset around each test and again for each case in the loops that start it. A
// test starts the bridge with chosen settings, makes a call, and then advances the virtual loop so
// that the answer reaches its handler.
class SocialBridgeTest : public stest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Comes after the base set-up, so the bridge is reset with Engine() filled in; TearDown goes
    // the other way round for the same reason.
    Bridge().ResetForTesting();
  }
  void TearDown() override {
    Bridge().ResetForTesting();
    EngineFixture::TearDown();
  }
  static BridgeController& Bridge() { return BridgeController::Instance(); }
  // The settings go in before Initialize because they also decide whether the start itself fails.
  // The frame afterwards lets its result arrive.
  void Start(Social::Settings settings = {}) {
    Bridge().Social().SetSettings(settings);
    Bridge().Initialize(GlobalConfig{});
    m_loop.RunFrame();
  }
  int LogCount(std::string_view tag, std::string_view message) const { return m_log.Count(tag, message); }

  support::LogCapture m_log;
};

TEST_F(SocialBridgeTest, StartUpActivatesTheAppOrLogsTheFailure) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    Bridge().ResetForTesting();
    // The capture gathers lines for the whole test, so without this the second pass would also
    // count lines from the first.
    m_log.lines.clear();
    Social::Settings s;
    s.initFails = fails;
    Start(s);
    EXPECT_EQ(Bridge().Social().IsInitialized(), !fails);
    // The app is activated only after a successful start: once, or not at all.
    EXPECT_EQ(Bridge().Social().Activations(), fails ? 0 : 1);
    EXPECT_EQ(LogCount("BridgeController", "InitFBCallback Failed to Initialize the Facebook SDK"), fails ? 1 : 0);
  }
}

TEST_F(SocialBridgeTest, LoginReportsTheCodesTheGameExpects) {
  struct Case {
    Social::LoginOutcome outcome;
    // Stays empty when the success handler is not called, so one comparison covers both the code
    // and its absence.
    std::optional<int> code;  // nullopt: onFaild
    const char* logPrefix;
  } cases[] = {
      {Social::LoginOutcome::Success, BridgeController::kLoginSucceededCode, "LoginFB success! Result is "},
      {Social::LoginOutcome::Failure, std::nullopt, "LoginFB fail! Result is "},
      {Social::LoginOutcome::Cancel, std::nullopt, "LoginFB fail! Result is "},
      {Social::LoginOutcome::NoResult, std::nullopt, "LoginFB result is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    Bridge().ResetForTesting();
    m_log.lines.clear();
    Social::Settings s;
    s.login = c.outcome;
    Start(s);
    std::vector<double> scales;
    Bridge().SetGameTimeScaleHandler([&](double scale) { scales.push_back(scale); });
    std::optional<int> code;
    int failed = 0;
    Bridge().LoginFB([&](int n) { code = n; }, [&] { ++failed; });
    EXPECT_EQ(Bridge().GameTimeScale(), 0) << "game time stops while the dialog covers it";
    m_loop.Advance(1);
    EXPECT_EQ(Bridge().GameTimeScale(), 1);
    // Exactly one stop and one resume, whichever way the login ends; a missing resume would leave
    // the game frozen.
    EXPECT_EQ(scales, (std::vector<double>{0, 1}));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(failed, c.code ? 0 : 1);
    EXPECT_EQ(Bridge().IsLoggedInFB(), c.code.has_value());
    int logged = 0;
    // Compares the beginning only, as some messages go on with the result. Each match adds 1, so a
    // repeated line fails too.
    for (const auto& line : m_log.lines) logged += line.message.rfind(c.logPrefix, 0) == 0;
    EXPECT_EQ(logged, 1);
    // The handler refers to this pass's local vector, so it has to be removed before the vector
    // goes.
    Bridge().SetGameTimeScaleHandler(nullptr);
  }
  // Absent handlers are fine.
  Bridge().LoginFB(nullptr, nullptr);
  // The settings of the last case still hold, so this login ends as NoResult with no handler to
  // call.
  m_loop.Advance(1);
  Bridge().LogoutFB();
  EXPECT_FALSE(Bridge().IsLoggedInFB());
}

TEST_F(SocialBridgeTest, ShareCodesPutAnErrorFirst) {
  struct Case {
    Social::ShareOutcome outcome;
    int code;
  } cases[] = {
      {Social::ShareOutcome::Posted, 1},
      {Social::ShareOutcome::Cancelled, 0},
      {Social::ShareOutcome::Error, -1},
      {Social::ShareOutcome::ErrorAndCancelled, -1},
  };
  // The last row is the one that fixes the order: with both an error and a cancel, the code is -1
  // and not 0.
  for (const Case& c : cases) {
    Bridge().ResetForTesting();
    Social::Settings s;
    s.share = c.outcome;
    Start(s);
    std::optional<int> code;
    Bridge().ShareLink2FB("https://wordpoll.org/share/en/x", [&](int n) { code = n; });
    m_loop.Advance(1);
    EXPECT_EQ(code, c.code) << static_cast<int>(c.outcome);
  }
}

TEST_F(SocialBridgeTest, ShareLinkBuildsTheAddressAndDoesNothingWithoutABase) {
  struct Case {
    const char* base;
    LanguageType language;
    const char* uri;
    const char* address;
  } cases[] = {
      {"https://wordpoll.org/share", LanguageType::English, "level/12", "https://wordpoll.org/share/en/level/12"},
      {"https://wordpoll.org/share", LanguageType::Spain, "race", "https://wordpoll.org/share/es/race"},
      {"https://wordpoll.org/share", LanguageType::Turkey, "x", "https://wordpoll.org/share/tur/x"},
      {"", LanguageType::Portugal, "x", ""},
  };
  for (const Case& c : cases) {
    // The address is the base, the language code and the uri joined by slashes. The code is not
    // always two letters ("tur"), and an empty base gives an empty address whatever the rest says.
    EXPECT_EQ(BridgeController::ShareLinkAddress(c.base, c.language, c.uri), c.address);
  }

  Start();
  std::optional<int> code;
  // Removes the start-up lines, so that the check for an empty log sees only what the share call
  // writes.
  m_log.lines.clear();
  EXPECT_FALSE(Bridge().ShareGameLink("", LanguageType::Spain, "race", [&](int n) { code = n; }));
  // Gives a late callback time to arrive before the code is checked to be still empty.
  m_loop.Advance(1);
  EXPECT_FALSE(code);
  EXPECT_TRUE(m_log.lines.empty()) << "not even a log line";
  EXPECT_TRUE(Bridge().Social().SharedLinks().empty());

  EXPECT_TRUE(
      Bridge().ShareGameLink("https://wordpoll.org/share", LanguageType::Spain, "race", [&](int n) { code = n; }));
  // Logged inside the call, before the loop moves on; the code of 1 follows only after the
  // advance.
  EXPECT_EQ(LogCount("[GlobalController ShareLink]", "link=https://wordpoll.org/share/es/race"), 1);
  m_loop.Advance(1);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(Bridge().Social().SharedLinks(), std::vector<std::string>{"https://wordpoll.org/share/es/race"});
}

}  // namespace
}  // namespace wp
