/*
 * Checks locale parsing, environment lookup, the network flag, the data folder and URL opening.
 * Tables of input and expected output drive the static functions, and most of the same rules are
 * then tried on a Platform object. Tests that depend on environment variables set them through
 * EnvGuard before building the Platform, as the environment of the test run would otherwise decide
 * the result. URL tests switch launching off or name their own opener, so they start no browser.
 */
#include "engine/Platform.h"

#include "support/EngineSupport.h"

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <optional>
#include <thread>

using wp::DeviceLanguage;
using wp::Platform;

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name records the old value. Setting a variable to "1" and then to
    // "0" must still bring back what was there before the test, not "1".
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  // An empty optional marks a variable that did not exist, so the destructor removes it instead of
  // leaving it set to an empty text.
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

// --- language

TEST(PlatformLanguage, LocaleNamesGiveCodeRegionAndName) {
  // The codeset after the dot and the modifier after @ are dropped, and _ or - splits the rest:
  // es_419.UTF-8 gives es and 419. Names without a language, such as C or 12_34, fall back to
  // English, while zz is kept as a code with the name Unknown.
  const struct {
    const char* locale;
    const char* code;
    const char* region;
    const char* name;
  } cases[] = {
      {"pt_PT.UTF-8", "pt", "PT", "Portuguese"},
      {"en_US", "en", "US", "English"},
      {"de", "de", "", "German"},
      {"sr_RS@latin", "sr", "RS", "Serbian"},
      {"fr-CA", "fr", "CA", "French"},
      {"es_419.UTF-8", "es", "419", "Spanish"},
      {"tr_TR.ISO-8859-9", "tr", "TR", "Turkish"},
      {"zz_ZZ", "zz", "ZZ", "Unknown"},
      {"C", "en", "", "English"},
      {"C.UTF-8", "en", "", "English"},
      {"POSIX", "en", "", "English"},
      {"", "en", "", "English"},
      {"12_34", "en", "", "English"},
      {"ja_JP.eucJP", "ja", "JP", "Japanese"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    const DeviceLanguage language = Platform::ParseLocale(c.locale);
    EXPECT_EQ(language.code, c.code);
    EXPECT_EQ(language.region, c.region);
    EXPECT_EQ(language.name, c.name);
    // The input is kept as given even when the code fell back: 12_34 reads as en but stays 12_34
    // here.
    EXPECT_EQ(language.locale, c.locale);
  }
}

TEST(PlatformLanguage, EnvironmentIsReadInPosixOrder) {
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* code;
  } cases[] = {
      {"ja_JP.UTF-8", "fr_FR", "de_DE", "ja"},
      {"", "fr_FR", "de_DE", "fr"},  // empty counts as unset
      {nullptr, nullptr, "pt_PT.UTF-8", "pt"},
      {nullptr, nullptr, nullptr, "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EnvGuard env;
    env.Set("LC_ALL", c.lc_all);
    env.Set("LC_MESSAGES", c.lc_messages);
    env.Set("LANG", c.lang);
    EXPECT_EQ(Platform::LanguageFromEnvironment().code, c.code);
    // The object is built while the row's variables are in force, so the check holds whether they
    // are read at construction or at the call.
    EXPECT_EQ(Platform().Language().code, c.code);
  }
}

// --- identity, network, folders

TEST(Platform, DefaultsAndSetters) {
  EnvGuard env;
  env.Set("WORDPOLL_OFFLINE", nullptr);
  Platform platform;
  EXPECT_EQ(platform.Identifier(), "org.wordpoll.game");
  EXPECT_EQ(platform.Version(), WP_VERSION);
  EXPECT_EQ(platform.PlatformName(), "Linux");
  EXPECT_TRUE(platform.IsNetworkReachable());
  EXPECT_FALSE(platform.QuitRequested());

  platform.SetIdentifier("org.example.test");
  platform.SetNetworkReachable(false);
  platform.SetShippedDataPath("/data");
  platform.Quit();
  EXPECT_EQ(platform.Identifier(), "org.example.test");
  EXPECT_FALSE(platform.IsNetworkReachable());
  EXPECT_EQ(platform.ShippedDataPath(), "/data");
  EXPECT_TRUE(platform.QuitRequested());
}

TEST(Platform, OfflineVariableForcesTheNetworkOff) {
  EnvGuard env;
  env.Set("WORDPOLL_OFFLINE", "1");
  Platform platform;
  EXPECT_TRUE(platform.IsForcedOffline());
  EXPECT_FALSE(platform.IsNetworkReachable());
  platform.SetNetworkReachable(true);
  EXPECT_FALSE(platform.IsNetworkReachable()) << "forcing off wins over the flag";

  // The value counts, not the mere presence of the variable: "0" leaves a new Platform online.
  env.Set("WORDPOLL_OFFLINE", "0");
  EXPECT_TRUE(Platform().IsNetworkReachable());
}

TEST(Platform, PersistentFolderFollowsXdgRules) {
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/xdg", "/home/ana", "/xdg/wordpoll"},
      {nullptr, "/home/ana", "/home/ana/.local/share/wordpoll"},
      {"relative/path", "/home/ana", "/home/ana/.local/share/wordpoll"},  // relative XDG is ignored
      {nullptr, nullptr, "wordpoll-data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Platform::DefaultPersistentPath(c.xdg, c.home), c.expected);
  }
  EnvGuard env;
  env.Set("XDG_DATA_HOME", "/tmp/xdg-test");
  Platform platform;
  EXPECT_EQ(platform.PersistentDataPath(), "/tmp/xdg-test/wordpoll");
  platform.SetPersistentDataPath("/elsewhere");
  EXPECT_EQ(platform.PersistentDataPath(), "/elsewhere");
}

// --- URLs

TEST(PlatformUrl, OnlyWebUrlsWithAHostAreOpened) {
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://play.example.com/store?id=org.wordpoll.game", true},
      {"HTTP://example.com", true},
      {"http://example.com/a?b=$(rm -rf ~)", false},  // spaces are not part of a URL
      {"http://example.com/a?b=$(id);c=`id`", true},  // harmless: never seen by a shell
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", true},
      {"mailto:a@example.com,b@example.com", false},  // one address only
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/\nsecond", false},
      {"-https://example.com", false},
      {"", false},
  };
  Platform platform;
  platform.SetLaunchesURLs(false);
  size_t accepted = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Platform::IsOpenableURL(c.url), c.openable);
    EXPECT_EQ(platform.OpenURL(c.url), c.openable);
    accepted += c.openable;
    // Refused URLs must leave the list as it was. ASSERT also ends the test before back() could be
    // called on an empty list.
    ASSERT_EQ(platform.OpenedURLs().size(), accepted);
    if (c.openable) {
      EXPECT_EQ(platform.OpenedURLs().back(), c.url);
    }
  }
}

TEST(PlatformUrl, TheOpenerGetsTheUrlAsOneArgumentWithoutAShell) {
  wp::support::TempDir dir;
  const auto script = dir.Path() / "opener";
  const auto args = dir.Path() / "args";
  // The script writes its argument count and first argument to a .tmp file and then renames it, so
  // the waiting loop below never finds a half-written args file.
  wp::support::WriteFile(script,
                         "#!/bin/sh\n"
                         "printf '%s\\n%s' \"$#\" \"$1\" > \"" +
                             args.string() +
                             ".tmp\"\n"
                             "mv \"" +
                             args.string() + ".tmp\" \"" + args.string() + "\"\n");
  chmod(script.c_str(), 0755);

  // A shell would run the two touch commands while expanding the command line. ${IFS} takes the
  // place of the spaces that a URL may not hold, and the closing quotes would upset simple
  // quoting.
  const std::string url = "https://example.com/?a=1&b=$(touch${IFS}" + (dir.Path() / "pwned").string() +
                          ");c=`touch${IFS}" + (dir.Path() / "pwned2").string() + "`'\"";
  Platform platform;
  platform.SetLaunchesURLs(true);
  platform.SetURLOpener(script.string());
  ASSERT_TRUE(platform.OpenURL(url));

  // The script runs in its own process and may finish after OpenURL returns, so the result is
  // polled for, with a limit that keeps a failed launch from hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(args) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(args)) << "the opener never ran";
  EXPECT_EQ(wp::support::ReadFile(args), "1\n" + url);
  // A shell would have run the touch commands before starting the opener, so once args exists
  // these files would exist too.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned2"));
}

TEST(PlatformUrl, AMissingOpenerIsReportedButTheUrlIsRecorded) {
  wp::support::LogCapture errors(wp::log::kError);
  Platform platform;
  platform.SetLaunchesURLs(true);
  platform.SetURLOpener("/nonexistent/opener");
  // The failed launch has to be known by the time the call returns, yet the URL still enters the
  // list.
  EXPECT_FALSE(platform.OpenURL("https://example.com"));
  EXPECT_EQ(platform.OpenedURLs().size(), 1u);
  EXPECT_FALSE(errors.lines.empty());
}
