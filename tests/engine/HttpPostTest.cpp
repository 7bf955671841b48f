// POSTs: never redirected, and PostForStatus reads only the first bytes of the answer.
#include "engine/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

using wp::Http;
using wp::HttpResponse;

namespace {

// Starts a fresh httplib server on a loopback port for each test. The server answers on its own
// threads, while Send polls the client on the test's thread; the two counters shared between them
// are therefore atomic.
class HttpPostTest : public ::testing::Test {
 protected:
  HttpPostTest() {
    // Answers with the status in the path; a 3xx points at /target.
    server_.Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_header("Location", "/target");
      res.set_content("short answer", "text/plain");
    });
    server_.Post("/target", [this](const httplib::Request&, httplib::Response& res) {
      // Posts and gets share one counter, because a client that follows 301, 302 or 303 may turn
      // the POST into a GET, while 307 and 308 keep the method. Either way a followed redirect
      // shows up here.
      ++target_hits_;
      res.set_content("target", "text/plain");
    });
    server_.Get("/target", [this](const httplib::Request&, httplib::Response& res) {
      ++target_hits_;
      res.set_content("target", "text/plain");
    });
    // A 64 MB answer with the status in the path, streamed; records how far the server got.
    server_.Post(R"(/big/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content_provider(kBig, "application/octet-stream",
                               [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                 // The answer is produced in pieces of 64 KiB; the min() shortens
                                 // a piece when less than that is left.
                                 static const std::string piece(64 << 10, 'y');
                                 const size_t n = std::min(length, piece.size());
                                 // The furthest byte offered so far. It is noted before the write,
                                 // so it may include a piece the client never took.
                                 served_ = std::max<size_t>(served_, offset + n);
                                 return sink.write(piece.data(), n);
                               });
    });
    // Each connection carries a single request, so no case depends on the state a cut-off transfer
    // left behind.
    server_.set_keep_alive_max_count(1);
    // Binding first makes the port known before the thread starts, and only then can Url() build
    // addresses.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HttpPostTest() override {
    // stop() makes the listening call return, so the join can finish. The thread must end before
    // the members its handlers use are destroyed.
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Posts a small JSON body and polls until the answer is there, for at most 15 s. With `keep` it
  // goes through PostForStatus and keeps that many bytes, without it through Post. A missing
  // answer is recorded as a test failure and yields a default response, so the caller carries on.
  HttpResponse Send(Http& http, const std::string& path, std::optional<size_t> keep = std::nullopt) {
    std::optional<HttpResponse> result;
    auto done = [&](HttpResponse r) { result = std::move(r); };
    if (keep) {
      http.PostForStatus(Url(path), "[1,2]", "application/json", *keep, done);
    } else {
      http.Post(Url(path), "[1,2]", "application/json", done);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!result && std::chrono::steady_clock::now() < deadline) http.Poll(20);
    EXPECT_TRUE(result.has_value()) << "no answer in time";
    return result.value_or(HttpResponse{});
  }

  static constexpr size_t kBig = size_t{64} << 20;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<int> target_hits_{0};
  std::atomic<size_t> served_{0};
};

TEST_F(HttpPostTest, RedirectsAreNotFollowedAndCountAsFailures) {
  Http http;
  for (int code : {301, 302, 303, 307, 308}) {
    for (bool forStatus : {false, true}) {
      SCOPED_TRACE(std::to_string(code) + (forStatus ? " PostForStatus" : " Post"));
      const HttpResponse r =
          Send(http, "/status/" + std::to_string(code), forStatus ? std::optional<size_t>(64) : std::nullopt);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.status, code);
      // The reported address stays the one posted to, not the Location the server named.
      EXPECT_EQ(r.url, Url("/status/" + std::to_string(code)));
      EXPECT_NE(r.error.find("redirect"), std::string::npos) << r.error;
    }
  }
  EXPECT_EQ(target_hits_, 0);
}

TEST_F(HttpPostTest, PostForStatusKeepsTheFirstBytesAndLetsTheStatusDecide) {
  Http::Options options;
  // 1 MiB against an answer of 64 MiB.
  options.max_body_bytes = 1 << 20;  // far below the answer: a plain Post would fail on its size
  Http http(options);
  const struct {
    int status;
    bool ok;
  } cases[] = {{200, true}, {204, true}, {500, false}, {404, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // The handler keeps a maximum, so it has to start again for each case. The bound checked
    // below, a quarter of 64 MiB, leaves 16 MiB for what socket buffers accept ahead of the
    // client.
    served_ = 0;
    const HttpResponse r = Send(http, "/big/" + std::to_string(c.status), 4096);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    EXPECT_EQ(r.status, c.status);
    // A 204 carries no body in HTTP, so there are no first bytes to compare.
    if (c.status != 204) {
      EXPECT_EQ(r.body, std::string(4096, 'y'));
    }
    // The transfer stopped: the server never got near the end of its answer.
    EXPECT_LT(served_.load(), kBig / 4);
  }
  // A short answer is kept whole.
  const HttpResponse small = Send(http, "/status/200", 4096);
  EXPECT_TRUE(small.ok);
  EXPECT_EQ(small.body, "short answer");

  // The same client and answer through Post: the status is 200, but the size limit turns it into a
  // failure.
  const HttpResponse plain = Send(http, "/big/200");
  EXPECT_FALSE(plain.ok);
  EXPECT_NE(plain.error.find("larger than"), std::string::npos) << plain.error;
}

}  // namespace
