/*
 * Runs the HTTP client against real sockets on the loopback interface. An httplib server on its
 * own threads gives the well-formed answers, while RawServer supplies what such a server would
 * not: a reply cut off in the middle, or silence. Callbacks run only while the client is polled,
 * on the test's own thread, so the tests collect results in plain local variables without locks.
 * PumpUntil is that polling loop, and Fetch wraps it for a single GET.
 */
#include "engine/Http.h"

#include "support/EngineSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using wp::Http;
using wp::HttpResponse;

namespace {

// Letter i is (i * 7 + seed) % 26, so seed 0 gives "ahovc" and so on. Seeds 0 to 4 differ from one
// another at every position, which exposes a body delivered to the wrong request, and the changing
// letters expose lost or swapped pieces.
std::string Pattern(size_t size, int seed) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + (i * 7 + static_cast<size_t>(seed)) % 26);
  return body;
}

// A listening socket on 127.0.0.1 that answers each connection with a fixed byte string and
// closes it, or (with no reply) accepts nothing, so requests stall.
class RawServer {
 public:
  explicit RawServer(std::optional<std::string> reply) : reply_(std::move(reply)) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, so the system picks a free one; getsockname reads it back below.
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The system completes connections to a listening socket even if nobody accepts them. A client
    // of a server without a reply thus connects and then waits, which gives a timeout and not a
    // refused connection.
    EXPECT_EQ(listen(fd_, 16), 0);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Comes last, because Serve uses the socket set up above. Without a reply there is no thread,
    // and the destructor's joinable() check covers that.
    if (reply_) thread_ = std::thread([this] { Serve(); });
  }
  ~RawServer() {
    // The flag ends the loop between two connections, and the shutdown wakes a thread blocked in
    // accept, which then fails and returns. Without that wake-up the join could wait forever.
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }

 private:
  void Serve() {
    while (!stop_) {
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      std::string request;
      char buffer[1024];
      // Reads up to the blank line that ends the request headers, possibly over several reads. If
      // the client closes early or the read fails, the loop ends and the reply is still attempted.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = read(client, buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      (void)!write(client, reply_->data(), reply_->size());
      // Closing straight after the reply is what cuts the body short when the reply announces more
      // bytes than it holds.
      close(client);
    }
  }

  std::optional<std::string> reply_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A port with nothing listening on it.
int ClosedPort() {
  // The system assigns a free port, which is read back before the socket is closed. Since listen()
  // is never called, a connection to it is refused.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class HttpTest : public ::testing::Test {
 protected:
  // Proxy settings in the environment could send the loopback requests elsewhere, so they are
  // removed for the whole process before the server starts.
  void SetUp() override {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(name);
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Custom", "hello");
      res.set_content("hello world", "text/plain");
    });
    server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      if (res.status >= 400) res.set_content("error page", "text/plain");  // a 204 has no body
    });
    server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X-Token"), "text/plain");
    });
    server_.Post("/post", [](const httplib::Request& req, httplib::Response& res) {
      // Content type, token and body are joined with bars, so a single comparison in the test
      // covers all three.
      res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Token") + "|" + req.body,
                      "text/plain");
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // Points at itself, so only the client's own redirect limit ends it.
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    server_.Get(R"(/big/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(Pattern(std::stoul(req.matches[1]), 0), "application/octet-stream");
    });
    // Answers only once `together_` requests are inside the server at the same moment.
    server_.Get(R"(/together/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      // The lock guards `arrived_`, which is shared by the server's handler threads. With
      // `together_` at 5, the first four requests wait and the fifth wakes them all. If the others
      // do not come within 10 s the answer is a 503, so a client that sends one request at a time
      // gets failures rather than blocking the server. The count never goes down, so once the
      // target is reached later requests pass at once.
      std::unique_lock lock(mutex_);
      ++arrived_;
      cv_.notify_all();
      if (!cv_.wait_for(lock, std::chrono::seconds(10), [this] { return arrived_ >= together_; })) {
        res.status = 503;
        return;
      }
      res.set_content(Pattern(200'000, std::stoi(req.matches[1])), "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored until the server runs, so wait for that before any test can end.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  void TearDown() override {
    // stop() ends the listening call, and the join must come before the server and the members its
    // handlers use are destroyed.
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Polls until `done` holds, at most 15 s.
  static void PumpUntil(Http& http, const std::function<bool()>& done) {
    // A steady clock keeps the limit right even if the system time is changed during the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done() && std::chrono::steady_clock::now() < deadline) http.Poll(20);
    // ASSERT leaves only this function, not the test that called it, so callers run on after a
    // timeout.
    ASSERT_TRUE(done()) << "requests did not finish in time";
  }

  // One GET, pumped to completion.
  static HttpResponse Fetch(Http& http, const std::string& url, const wp::HttpHeaders& headers = {}) {
    std::optional<HttpResponse> result;
    http.Get(url, headers, [&](HttpResponse r) { result = std::move(r); });
    PumpUntil(http, [&] { return result.has_value(); });
    // After a timeout the result is still empty; a default response lets the caller's checks fail
    // in the normal way instead of reading an empty optional.
    return result.value_or(HttpResponse{});
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable cv_;
  int arrived_ = 0;
  // Read on the server's threads, so a test changes it only before it starts the requests that
  // depend on it.
  int together_ = 5;
};

}  // namespace

// --- answers

TEST_F(HttpTest, SuccessCarriesStatusBodyAndHeadersLookedUpWithoutCase) {
  Http http;
  const HttpResponse r = Fetch(http, Url("/hello"));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello world");
  EXPECT_TRUE(r.error.empty());
  // Header() returns a pointer that is null for a missing name, so it is asserted before it is
  // dereferenced.
  ASSERT_NE(r.Header("x-custom"), nullptr);
  EXPECT_EQ(*r.Header("x-custom"), "hello");
  ASSERT_NE(r.Header("CONTENT-TYPE"), nullptr);
  EXPECT_EQ(*r.Header("content-type"), "text/plain");
  EXPECT_EQ(r.Header("X-Missing"), nullptr);
}

TEST_F(HttpTest, RequestHeadersAreSentAndLineBreaksInThemRefused) {
  Http http;
  EXPECT_EQ(Fetch(http, Url("/echo"), {{"X-Token", "abc 123"}}).body, "abc 123");

  bool called = false;
  HttpResponse refused;
  // The CR LF in the value would start a second header line, "X-Injected: 1". The refusal arrives
  // like any other answer, through the callback in the next Poll and not from inside Get, with
  // status 0 because nothing was received.
  http.Get(Url("/echo"), {{"X-Token", "a\r\nX-Injected: 1"}}, [&](HttpResponse r) {
    called = true;
    refused = std::move(r);
  });
  EXPECT_FALSE(called) << "callbacks run only inside Poll";
  http.Poll();
  ASSERT_TRUE(called);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.status, 0);
}

TEST_F(HttpTest, PostSendsBodyContentTypeAndHeaders) {
  Http http;
  std::optional<HttpResponse> result;
  const std::string body = std::string(R"({"events":[1,2]})") + std::string(3000, ' ');
  http.Post(Url("/post"), body, "application/json", {{"X-Token", "t1"}},
            [&](HttpResponse r) { result = std::move(r); });
  PumpUntil(http, [&] { return result.has_value(); });
  ASSERT_TRUE(result->ok) << result->error;
  // Compared with == inside EXPECT_TRUE, so that a mismatch does not print two bodies of about
  // 3000 characters.
  EXPECT_TRUE(result->body == "application/json|t1|" + body);

  // Without the reset the condition below would already hold, and the checks would look at the
  // first answer.
  result.reset();
  http.Post(Url("/nowhere"), "x", "text/plain", [&](HttpResponse r) { result = std::move(r); });
  PumpUntil(http, [&] { return result.has_value(); });
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->status, 404);
}

TEST_F(HttpTest, ErrorStatusesAreFailuresThatKeepTheirStatusAndBody) {
  const struct {
    int status;
    // A 204 counts as success although it has no body; the 4xx and 5xx cases fail but still hand
    // over the error page.
    bool ok;
  } cases[] = {{204, true}, {404, false}, {500, false}, {503, false}};
  Http http;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const HttpResponse r = Fetch(http, Url("/status/" + std::to_string(c.status)));
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.status, c.status);
    if (!c.ok) {
      EXPECT_EQ(r.body, "error page");
      EXPECT_NE(r.error.find(std::to_string(c.status)), std::string::npos) << r.error;
    }
  }
}

TEST_F(HttpTest, RedirectsAreFollowedWithinLimitsAndOnlyToTheWeb) {
  Http http;
  const HttpResponse followed = Fetch(http, Url("/redirect"));
  EXPECT_TRUE(followed.ok) << followed.error;
  EXPECT_EQ(followed.body, "hello world");
  // After a redirect the response names the address that finally answered, and its headers come
  // from that answer too.
  EXPECT_EQ(followed.url, Url("/hello"));
  EXPECT_EQ(*followed.Header("X-Custom"), "hello");

  // Four ways to be refused: a redirect that never ends, a redirect that leaves the web for a
  // local file, and two addresses whose scheme is not accepted in the first place.
  const std::string refused[] = {Url("/loop"), Url("/to-file"), "file:///etc/hostname", "ftp://127.0.0.1/x"};
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    const HttpResponse r = Fetch(http, url);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
  }
}

// --- transfer failures

TEST_F(HttpTest, RefusedConnectionAndTimeoutAreFailures) {
  Http::Options options;
  // Far below the 15 s of PumpUntil, so it is the client's own limit that ends the stalled
  // request.
  options.timeout_ms = 300;
  Http http(options);
  RawServer stalled(std::nullopt);

  const HttpResponse refused = Fetch(http, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.status, 0);
  EXPECT_NE(refused.error.find("connect"), std::string::npos) << refused.error;

  const HttpResponse timed_out = Fetch(http, "http://127.0.0.1:" + std::to_string(stalled.port()) + "/x");
  EXPECT_FALSE(timed_out.ok);
  EXPECT_EQ(timed_out.status, 0);
  // Leaves out the first letter so that both "Timeout" and "timeout" match.
  EXPECT_NE(timed_out.error.find("imeout"), std::string::npos) << timed_out.error;
}

TEST_F(HttpTest, AConnectionCutMidBodyIsAFailure) {
  const std::string half(100, 'x');
  // Both replies announce 1000 bytes and deliver 100: the first through Content-Length, the second
  // through a chunk size of 3e8, which is 1000 in hexadecimal.
  const std::string replies[] = {
      "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + half,
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + half,
  };
  Http http;
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.substr(0, 50));
    RawServer cutter(reply);
    const HttpResponse r = Fetch(http, "http://127.0.0.1:" + std::to_string(cutter.port()) + "/file");
    EXPECT_FALSE(r.ok);
    // The status line came before the cut, so the status stays 200 on a failed request. Callers
    // have to look at `ok`, not at the status alone.
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.body.empty()) << "a partial body must not be handed on";
    EXPECT_FALSE(r.error.empty());
  }
}

TEST_F(HttpTest, BodiesAboveTheLimitAreRefused) {
  Http::Options options;
  options.max_body_bytes = 1000;
  Http http(options);
  // The limit is inclusive: a body of exactly 1000 bytes passes.
  EXPECT_TRUE(Fetch(http, Url("/big/1000")).ok);
  const HttpResponse r = Fetch(http, Url("/big/5000"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("larger"), std::string::npos) << r.error;
}

TEST_F(HttpTest, DownloadsStreamTheBodyToTheirSinkWithinTheirOwnCap) {
  Http http;  // the client-wide cap (256 MB) is not what limits a download
  // One download of 3,000,000 bytes each: cap above the size, cap equal to it, cap one byte below
  // it, and a sink that gives up. `error` is a part of the message expected on failure.
  struct Run {
    std::size_t cap;
    bool refuse = false;  // the sink refuses after its first piece
    bool ok;
    std::string error;
  };
  const std::string body = Pattern(3'000'000, 0);
  for (const Run& run : {Run{4'000'000, false, true, ""}, Run{3'000'000, false, true, ""},
                         Run{2'999'999, false, false, "larger"}, Run{4'000'000, true, false, "receiver"}}) {
    SCOPED_TRACE(run.cap);
    std::string received;
    std::size_t pieces = 0;
    std::size_t largestPiece = 0;
    std::optional<HttpResponse> result;
    Http::DownloadOptions options;
    options.max_bytes = run.cap;
    // Returning false stops the transfer. The piece has been appended by then, so a failed
    // download may already have handed part of the body to its sink.
    options.sink = [&](std::string_view piece) {
      received.append(piece);
      ++pieces;
      largestPiece = std::max(largestPiece, piece.size());
      return !run.refuse;
    };
    http.Download(Url("/big/3000000"), std::move(options), [&](HttpResponse r) { result = std::move(r); });
    PumpUntil(http, [&] { return result.has_value(); });
    EXPECT_EQ(result->ok, run.ok) << result->error;
    EXPECT_TRUE(result->body.empty()) << "a streamed body is not also kept in memory";
    if (run.ok) {
      EXPECT_TRUE(received == body);
      // Pieces at the limit of 1 MiB checked below would need only three for this body, so the
      // count is the stricter check: more than ten pieces means fewer than 300,000 bytes on
      // average.
      EXPECT_GT(pieces, 10u) << "the body arrives piece by piece, not at the end";
      EXPECT_LE(largestPiece, std::size_t{1} << 20);
    } else {
      EXPECT_NE(result->error.find(run.error), std::string::npos) << result->error;
      EXPECT_LE(received.size(), run.cap);
    }
  }
  // Without a sink the body is collected as for Get, under the download's own cap.
  for (std::size_t cap : {std::size_t{5000}, std::size_t{4999}}) {
    std::optional<HttpResponse> result;
    // A cap of 5000 lets the 5000 bytes through; 4999 fails and leaves the body empty, not cut to
    // the cap.
    http.Download(Url("/big/5000"), {cap, nullptr}, [&](HttpResponse r) { result = std::move(r); });
    PumpUntil(http, [&] { return result.has_value(); });
    EXPECT_EQ(result->ok, cap == 5000) << cap;
    EXPECT_EQ(result->body.size(), cap == 5000 ? 5000u : 0u);
  }
}

// --- several requests
// --- several requests

TEST_F(HttpTest, FiveDownloadsRunInParallel) {
  Http http;
  // Keyed by request number, because the answers may finish in any order.
  std::map<int, HttpResponse> done;
  for (int i = 0; i < 5; ++i)
    http.Get(Url("/together/" + std::to_string(i)), [&done, i](HttpResponse r) { done[i] = std::move(r); });
  // Requests count as pending as soon as they are made, before the first Poll.
  EXPECT_EQ(http.PendingCount(), 5u);
  PumpUntil(http, [&] { return done.size() == 5; });
  for (const auto& [i, r] : done) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(r.ok) << r.error << " (the server answers only when all five are in flight)";
    EXPECT_TRUE(r.body == Pattern(200'000, i)) << "body of request " << i << " differs";
  }
  EXPECT_EQ(http.PendingCount(), 0u);
}

TEST_F(HttpTest, CancelledRequestsNeverCallBack) {
  Http http;
  RawServer stalled(std::nullopt);
  int stalled_calls = 0, third_calls = 0;
  auto stalled_request =
      http.Get("http://127.0.0.1:" + std::to_string(stalled.port()) + "/x", [&](HttpResponse) { ++stalled_calls; });
  // Gives the request a chance to get under way, so that Cancel meets more than a queued entry.
  http.Poll();
  EXPECT_TRUE(http.IsPending(stalled_request));
  EXPECT_TRUE(http.Cancel(stalled_request));
  // A second cancel reports false, as the request is no longer known.
  EXPECT_FALSE(http.Cancel(stalled_request));
  EXPECT_FALSE(http.IsPending(stalled_request));

  // A callback may cancel another request (finished or not) and start a new one. The two
  // answer together; whichever is delivered first cancels the other.
  together_ = 2;
  // Declared before the callbacks because those keep pointers to them. `second` is still unset
  // when the first request is made, which is fine: no callback runs before Poll, and by then both
  // are assigned.
  wp::HttpRequest first, second;
  int together_calls = 0;
  auto cancel_other = [&](wp::HttpRequest* other) {
    return [&, other](HttpResponse) {
      ++together_calls;
      EXPECT_TRUE(http.Cancel(*other));
      // Starts a request from inside a callback. Adding r.ok counts the answer only if it
      // succeeded.
      http.Get(Url("/hello"), [&](HttpResponse r) { third_calls += r.ok; });
    };
  };
  first = http.Get(Url("/together/0"), cancel_other(&second));
  second = http.Get(Url("/together/1"), cancel_other(&first));
  // The count reaches 0 only after the follow-up request to /hello has finished too, so
  // `third_calls` is final when it is checked.
  PumpUntil(http, [&] { return together_calls > 0 && http.PendingCount() == 0; });
  EXPECT_EQ(stalled_calls, 0);
  EXPECT_EQ(together_calls, 1);
  EXPECT_EQ(third_calls, 1);
}

TEST_F(HttpTest, DestroyingTheClientDropsItsCallbacks) {
  int calls = 0;
  // Declared outside the block so that it outlives the client, whose request to it is still open
  // when the client is destroyed.
  RawServer stalled(std::nullopt);
  {
    Http http;
    http.Get(Url("/hello"), [&](HttpResponse) { ++calls; });
    http.Get("http://127.0.0.1:" + std::to_string(stalled.port()) + "/x", [&](HttpResponse) { ++calls; });
    http.Poll();
  }
  EXPECT_EQ(calls, 0);
}
