// Analytics delivery against a collector on 127.0.0.1 that misbehaves on purpose. Run one case
// per process, so the peak memory printed (and the one /usr/bin/time -v reports) is that case's:
//
//   bench_analytics_delivery redirect CODE   the collector answers every batch with CODE (301,
//       302, 303, 307 or 308) pointing at a GET page (3xx) or another host (307/308) for 29
//       events of a level and 5 more after a restart, then starts accepting. Prints the events
//       the collector got, those lost, the ones that went to the other host, and the GETs.
//   bench_analytics_delivery answer MB       the collector accepts a batch of 10 events with a
//       200 whose body is MB megabytes (streamed, so the collector itself holds 64 KB). Up to
//       three posts. Prints whether the batch was accepted, the posts made and the peak RSS.
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "services/AnalyticsService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A server on 127.0.0.1 with its own thread.
struct Server {
  httplib::Server http;
  int port = 0;
  std::thread thread;
  Server() {
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    http.stop();
    thread.join();
  }
};

struct Tally {
  std::mutex mutex;
  std::multiset<std::string> uuids;  // events received by POST
  int gets = 0;
  void Add(const std::string& body) {
    auto batch = nlohmann::json::parse(body, nullptr, false);
    if (!batch.is_array()) return;
    std::lock_guard lock(mutex);
    for (const auto& record : batch) uuids.insert(record.value("uuid", std::string()));
  }
  std::size_t Unique() {
    std::lock_guard lock(mutex);
    return std::set<std::string>(uuids.begin(), uuids.end()).size();
  }
  std::size_t Total() {
    std::lock_guard lock(mutex);
    return uuids.size();
  }
};

wp::AnalyticsService::Config MakeConfig(const std::string& folder, const std::string& url) {
  wp::AnalyticsService::Config config;
  config.appId = "bench";
  config.deviceId = "bench-device";
  config.reportUrl = url;
  config.folder = folder;
  return config;
}

// Flushes and waits for the post's answer, `attempts` times.
void Deliver(wp::AnalyticsService& service, wp::Http& http, int attempts) {
  for (int i = 0; i < attempts && service.UnsentCount() > 0; ++i) {
    service.Flush();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (service.IsPosting() && std::chrono::steady_clock::now() < deadline) http.Poll(10);
  }
}

int Redirect(int code) {
  Tally collector, elsewhere;
  bool accepting = false;
  std::mutex mutex;
  Server other;
  other.http.Post("/steal", [&](const httplib::Request& request, httplib::Response& response) {
    elsewhere.Add(request.body);
    response.set_content(R"({"code":0})", "application/json");
  });
  Server server;
  const std::string otherUrl = "http://localhost:" + std::to_string(other.port) + "/steal";
  server.http.Post("/report", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    if (accepting) {
      collector.Add(request.body);
      response.set_content(R"({"code":0})", "application/json");
      return;
    }
    response.status = code;
    response.set_header("Location", code >= 307 ? otherUrl : std::string("/moved"));
  });
  server.http.Get("/moved", [&](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(collector.mutex);
    ++collector.gets;
    response.set_content(R"({"code":0})", "application/json");
  });

  const std::string folder = (fs::temp_directory_path() / ("wp-bench-redirect-" + std::to_string(code))).string();
  fs::remove_all(folder);
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/report";
  wp::Http http;
  wp::Engine().http = &http;
  {
    auto service = std::make_unique<wp::AnalyticsService>();
    service->Start(MakeConfig(folder, url));
    for (int i = 0; i < 29; ++i) service->Track("level_event", {{"n", i}});
    Deliver(*service, http, 3);
  }
  auto service = std::make_unique<wp::AnalyticsService>();  // the next start
  service->Start(MakeConfig(folder, url));
  for (int i = 0; i < 5; ++i) service->Track("next_start_event", {{"n", i}});
  Deliver(*service, http, 3);
  {
    std::lock_guard lock(mutex);
    accepting = true;
  }
  Deliver(*service, http, 10);
  const std::size_t delivered = collector.Unique();
  std::printf(
      "redirect %d: 34 events, delivered %zu (%zu received, repeats included), lost %zu, "
      "sent to another host %zu, GETs after the redirect %d, unsent %zu\n",
      code, delivered, collector.Total(), 34 - delivered, elsewhere.Total(), collector.gets, service->UnsentCount());
  service.reset();
  wp::Engine().http = nullptr;
  fs::remove_all(folder);
  return 0;
}

int Answer(std::size_t megabytes) {
  const std::size_t size = megabytes << 20;
  int posts = 0;
  Server server;
  server.http.Post("/report", [&](const httplib::Request&, httplib::Response& response) {
    ++posts;
    response.set_content_provider(size, "application/octet-stream",
                                  [](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                    static const std::string chunk(64 << 10, 'x');
                                    return sink.write(chunk.data(), std::min(length, chunk.size()));
                                  });
  });
  const std::string folder = (fs::temp_directory_path() / "wp-bench-answer").string();
  fs::remove_all(folder);
  wp::Http http;
  wp::Engine().http = &http;
  auto service = std::make_unique<wp::AnalyticsService>();
  service->Start(MakeConfig(folder, "http://127.0.0.1:" + std::to_string(server.port) + "/report"));
  for (int i = 0; i < 10; ++i) service->Track("level_event", {{"n", i}});
  const long before = PeakRssKb();
  Deliver(*service, http, 3);
  std::printf("answer %zu MB: batch %s after %d post(s); peak RSS %.1f MB (%.1f MB before the post)\n", megabytes,
              service->UnsentCount() == 0 ? "accepted" : "still queued", posts, PeakRssKb() / 1024.0, before / 1024.0);
  service.reset();
  wp::Engine().http = nullptr;
  fs::remove_all(folder);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wp::log::SetMinLevel(wp::log::kFatal);
  const std::string mode = argc > 1 ? argv[1] : "";
  const long value = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
  if (mode == "redirect" && value >= 300 && value < 400) return Redirect(static_cast<int>(value));
  if (mode == "answer" && value > 0) return Answer(static_cast<std::size_t>(value));
  std::fprintf(stderr, "usage: %s redirect 301|302|303|307|308 | answer MB\n", argv[0]);
  return 2;
}
