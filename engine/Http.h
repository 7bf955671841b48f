#pragma once
// Asynchronous HTTP GET (and POST) on libcurl's multi interface. Nothing happens in the background: the
// owner calls Poll() once a frame, which moves the transfers on and runs the callbacks of those
// that finished. Callbacks run only inside Poll, never inside Get or Cancel.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wp {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
  // True only for a complete transfer with a 2xx status (for PostForStatus, a 2xx status).
  bool ok = false;
  // The final status after redirects; 0 when no response arrived.
  long status = 0;
  // Headers of the final response, in arrival order.
  HttpHeaders headers;
  // The body; empty when the transfer itself failed (refused, timed out, cut off). For
  // PostForStatus, at most the first bytes it keeps.
  std::string body;
  // What went wrong, for the log; empty when ok.
  std::string error;
  // The URL that answered, after redirects.
  std::string url;

  // The first header with this name, compared without regard to case; nullptr when absent.
  const std::string* Header(std::string_view name) const;
};

// A handle to one request, for Cancel. A default-constructed handle names no request.
class HttpRequest {
 public:
  HttpRequest() = default;
  explicit operator bool() const { return id_ != 0; }
  std::uint64_t id() const { return id_; }
  friend bool operator==(HttpRequest a, HttpRequest b) { return a.id_ == b.id_; }

 private:
  friend class Http;
  explicit HttpRequest(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

class Http {
 public:
  struct Options {
    long connect_timeout_ms = 10'000;
    long timeout_ms = 60'000;  // whole transfer
    long max_redirects = 5;
    std::size_t max_body_bytes = std::size_t{256} << 20;
    std::string user_agent;  // none sent when empty
  };
  using Callback = std::function<void(HttpResponse)>;
  // For downloads: receives the body piece by piece as it arrives; returning false aborts the
  // transfer (it then fails).
  using BodySink = std::function<bool(std::string_view piece)>;
  struct DownloadOptions {
    // The body may not exceed this; a larger one aborts the transfer and fails it.
    std::size_t max_bytes = std::size_t{16} << 20;
    // When set, the body goes here and the response's body stays empty; otherwise it is
    // collected in the response as for Get.
    BodySink sink;
  };

  Http();
  explicit Http(Options options);
  // Aborts every transfer; their callbacks never run.
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // --- requests
  // Starts a GET of an http or https URL. The callback runs once, inside a later Poll, unless
  // the request is cancelled first. A request that cannot start fails through its callback.
  HttpRequest Get(std::string_view url, Callback callback);
  HttpRequest Get(std::string_view url, const HttpHeaders& headers, Callback callback);
  // A GET with its own body cap, optionally streaming the body to `options.sink` instead of
  // memory (a large file never has to fit in memory).
  HttpRequest Download(std::string_view url, DownloadOptions options, Callback callback);
  // Sends `body` as a POST with the given Content-Type; otherwise as Get, except that a POST never
  // follows a redirect: a 3xx answer is a failure (following one would send a GET without the
  // body, or the body to whatever host the answer names).
  HttpRequest Post(std::string_view url, std::string body, std::string_view content_type, Callback callback);
  HttpRequest Post(std::string_view url, std::string body, std::string_view content_type, const HttpHeaders& headers,
                   Callback callback);
  // A POST whose answer counts only by its status (reports): the first `keep_answer_bytes` of the
  // body are kept and the transfer stops there, so a large answer costs nothing; ok is then
  // decided by the status alone.
  HttpRequest PostForStatus(std::string_view url, std::string body, std::string_view content_type,
                            std::size_t keep_answer_bytes, Callback callback);
  // Stops a request; its callback will not run. False when it already finished or was unknown.
  bool Cancel(HttpRequest request);
  bool IsPending(HttpRequest request) const;
  std::size_t PendingCount() const { return active_.size() + ready_.size(); }

  // --- pumping
  // Moves transfers on and delivers finished ones. With wait_ms > 0 it first waits up to that
  // long for network activity (for tools and tests; a frame loop passes 0).
  // Callbacks may call Get and Cancel, but must not destroy this object.
  void Poll(int wait_ms = 0);

 private:
  struct Transfer;
  using TransferPtr = std::unique_ptr<Transfer>;

  HttpRequest Start(std::string_view url, const HttpHeaders& headers, Callback callback, const std::string* post_body);
  HttpRequest Fail(std::uint64_t id, Callback callback, std::string url, std::string error);
  void Finish(Transfer& transfer, int curl_code);
  void Release(Transfer& transfer);

  Options options_;
  void* multi_ = nullptr;  // CURLM*
  std::uint64_t next_id_ = 1;
  std::unordered_map<std::uint64_t, TransferPtr> active_;
  std::vector<TransferPtr> ready_;       // finished, waiting for the next Poll
  std::vector<TransferPtr> delivering_;  // being delivered by the current Poll
  bool polling_ = false;
};

}  // namespace wp
