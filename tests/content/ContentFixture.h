#pragma once
// Shared set-up for the content delivery tests: a source tree packed by the real wordpoll-pack
// into a shipped folder and a server tree, a cpp-httplib server on 127.0.0.1 serving that tree
// (with faults on request), a real store and cache in a temporary folder, a virtual-time loop
// whose frames poll the real HTTP client, and the log lines written.
#include "tools/PackTool.h"

#include "content/ResourceController.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "frame/UtilityEncryption.h"
#include "state/AssetController.h"
#include "state/AssetLoading.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace wp::test {

inline constexpr const char* kAppID = "org.wordpoll.test";

// Serves files of a folder over HTTP on 127.0.0.1; single paths can be made to misbehave.
class ContentServer {
 public:
  enum class Fault { None, Status500, CutMidBody, WrongBytes, NotJson };

  explicit ContentServer(fs::path root) : root_(std::move(root)) {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ContentServer() {
    server_.stop();
    thread_.join();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // `path` relative to the application folder, e.g. "abres/englishgamestage" or "abver.json".
  void SetFault(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[AppPath(path)] = fault;
  }
  // Every answer waits this long first, so that requests overlap.
  void SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
  }
  // The most requests that were being answered at the same moment.
  int MostAtOnce() const { return mostAtOnce_; }
  // Paths asked for, relative to the application folder, in order.
  std::vector<std::string> Requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
  }

 private:
  static std::string AppPath(const std::string& path) { return "pro/" + std::string(kAppID) + "/" + path; }

  void Serve(const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.path.substr(1);
    Fault fault = Fault::None;
    std::chrono::milliseconds delay{};
    struct InFlight {
      std::atomic<int>& count;
      explicit InFlight(std::atomic<int>& c, std::atomic<int>& most) : count(c) {
        const int now = ++count;
        for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
        }
      }
      ~InFlight() { --count; }
    } inFlight(atOnce_, mostAtOnce_);
    {
      std::lock_guard lock(mutex_);
      delay = delay_;
      const std::string prefix = AppPath("");
      requested_.push_back(path.starts_with(prefix) ? path.substr(prefix.size()) : path);
      if (auto it = faults_.find(path); it != faults_.end()) fault = it->second;
    }
    if (delay.count()) std::this_thread::sleep_for(delay);
    const fs::path file = root_ / path;
    if (path.find("..") != std::string::npos || !fs::is_regular_file(file)) {
      res.status = 404;
      return;
    }
    auto body = std::make_shared<std::string>(ReadFile(file));
    switch (fault) {
      case Fault::None: res.set_content(*body, "application/octet-stream"); break;
      case Fault::Status500:
        res.status = 500;
        res.set_content("server error", "text/plain");
        break;
      case Fault::WrongBytes:
        (*body)[body->size() / 2] ^= 0x5A;
        res.set_content(*body, "application/octet-stream");
        break;
      case Fault::NotJson: res.set_content("<html>maintenance</html>", "text/html"); break;
      case Fault::CutMidBody:
        // Announces the whole length, sends half, then drops the connection.
        res.set_content_provider(body->size(), "application/octet-stream",
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset > 0) return false;
                                   sink.write(body->data(), body->size() / 2);
                                   return true;
                                 });
        break;
    }
  }

  fs::path root_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::map<std::string, Fault> faults_;
  std::vector<std::string> requested_;
  std::chrono::milliseconds delay_{};
  std::atomic<int> atOnce_{0};
  std::atomic<int> mostAtOnce_{0};
};

class ContentTest : public ::testing::Test, public Owned {
 public:
  ContentTest() {
    platform.SetPersistentDataPath(persistent.string());
    platform.SetShippedDataPath(shipped.string());
    platform.SetLanguage(DeviceLanguage{});
    platform.SetForcedOffline(false);  // WORDPOLL_OFFLINE in the environment must not hide the test server
    Engine().prefs = prefs.get();
    Engine().platform = &platform;
    Engine().resources = &resources;
    Engine().loop = &loop;
    Engine().http = &http;
    loop.AddUpdate(Ref(), [this](double) { http.Poll(1); });
    ResourceController::Instance().SetContentServer(server.Base(), kAppID);
    ResourceController::Instance().Initialize();
  }
  ~ContentTest() override {
    game.reset();
    ResourceController::Instance().UnloadUnusedAssets(true);
  }

  // --- content
  // Packs the source into the shipped folder.
  void BuildShipped(const std::string& version, const std::string& tag = "v1", int levelCost = 200) {
    source.Write(version, tag, levelCost);
    const ToolResult result = RunPack({"build", source.root.string(), shipped.string()});
    ASSERT_EQ(result.status, 0) << result.output;
  }
  // Packs the source into the server tree with the given version.
  void BuildServer(const std::string& version, const std::string& tag, int levelCost = 200) {
    SourceTree other{dir.Path() / "src-server"};
    other.Write("1.0.0", tag, levelCost);
    const ToolResult result =
        RunPack({"server", other.root.string(), serverTree.string(), "--version", version, "--app-id", kAppID});
    ASSERT_EQ(result.status, 0) << result.output;
  }
  // Puts the server tree's packages into the cache as a finished update would have.
  void SeedCacheFromServer(const std::string& version) {
    fs::create_directories(cache / "abres");
    for (const auto& entry : fs::directory_iterator(AppFolder() / "abres"))
      fs::copy_file(entry.path(), cache / "abres" / entry.path().filename(), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(ResourceController::Instance().SetCachedVersion(version));
  }
  fs::path AppFolder() const { return serverTree / "pro" / kAppID; }
  json Abver() const { return json::parse(ReadFile(AppFolder() / "abver.json")); }
  void SetAbver(const json& abver) const { WriteFile(AppFolder() / "abver.json", abver.dump(2)); }

  // --- the game
  // A new AssetController as at start-up: the native check, then the scene's manifest load.
  void StartGame() {
    game.reset();
    game = std::make_unique<AssetController>();
    game->NativeCheckVersion();
    game->StartLoadAssetBundleMainfest();
  }
  // Runs frames until done() holds; false after 10 s of real time.
  bool RunUntil(const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
      loop.RunFrame();
    }
    return true;
  }
  // Runs until loading, the version check and any downloads (and the reload after them) are over.
  bool Settle() {
    return RunUntil(
        [this] { return game->AssetIsLoaded && !AssetLoading::IsLoading() && !AssetLoading::IsUpdating(); });
  }

  // The tag of the loaded English levels ("v1" ...), from the first question's text.
  std::string LevelTag() const {
    if (!game->CurrentGameLevelAsset || game->CurrentGameLevelAsset->CommonLevels.empty()) return "(none)";
    const std::string& desc = game->CurrentGameLevelAsset->CommonLevels[0].QuestionItems[0].Desc;
    return desc.substr(0, desc.find(' '));
  }
  int LevelCost() const { return game->CurrentGameDefaultAsset ? game->CurrentGameDefaultAsset->LevelCostCoin : -1; }
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(cache, ec); it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file()) files.push_back(fs::relative(it->path(), cache).string());
    std::sort(files.begin(), files.end());
    return files;
  }

  TempDir dir{"content"};
  SourceTree source{dir.Path() / "src"};
  fs::path shipped = dir.Path() / "shipped";
  fs::path persistent = dir.Path() / "persistent";
  fs::path cache = persistent / "astp";
  fs::path serverTree = dir.Path() / "server";
  support::LogCapture logs;
  ContentServer server{serverTree};
  std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>((persistent / "prefs.sqlite").string());
  Platform platform;
  Resources resources{platform};
  Loop loop{Loop::Time::Virtual};
  Http http;
  std::unique_ptr<AssetController> game;

 private:
  support::EngineRestore restore_;  // last: Engine() comes back before the parts go
};

}  // namespace wp::test
