/*
 * Runs web requests on one curl multi handle, driven entirely by Poll. Start configures a Transfer
 * and puts it in active_; Poll lets curl work, turns each finished transfer into a response and
 * moves it to ready_, then hands that list to delivering_ and runs the callbacks. Requests that
 * cannot start skip curl and go straight to ready_, so their callbacks also wait for a Poll. The
 * three containers and the polling_ flag are unlocked, so calls on one Http must not overlap
 * across threads.
 */
#include "engine/Http.h"

#include "engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>

namespace wp {
namespace {

constexpr std::string_view kTag = "Http";

// Runs curl's process-wide setup once, however many Http objects are made; later calls return the
// remembered outcome, so a failed setup is not tried again.
bool GlobalInit() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ok) log::Error(kTag, "curl_global_init failed; no web request can be made");
  });
  return ok;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// A header name is an HTTP token; a value holds no line breaks or other controls but tab.
bool IsValidHeader(std::string_view name, std::string_view value) {
  if (name.empty()) return false;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    // Rejecting controls, spaces and separators keeps a name or value from ending its line early
    // and adding a header of its own.
    if (b <= 0x20 || b >= 0x7f || std::string_view("()<>@,;:\\\"/[]?={}").find(c) != std::string_view::npos)
      return false;
  }
  for (char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t') || b == 0x7f) return false;
  }
  return true;
}

// URLs in log lines lose their query: it may carry keys or tokens.
std::string_view ForLog(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace

const std::string* HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsNoCase(key, name)) return &value;
  return nullptr;
}

// --- transfers

struct Http::Transfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* request_headers = nullptr;
  Callback callback;
  HttpResponse response;
  std::size_t max_body = 0;
  bool body_too_large = false;
  std::size_t keep_body = 0;  // PostForStatus: stop after this much
  bool body_cut = false;
  char error_buffer[CURL_ERROR_SIZE] = {};

  // curl calls this for each piece of the body. Returning anything but n makes curl end the
  // transfer with CURLE_WRITE_ERROR; the two flags tell Finish which of the two reasons applied.
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->keep_body > 0) {
      // The inner min keeps the unsigned subtraction from wrapping. With keep_body 4 and "ab"
      // held, a piece "cdef" has room for 2: the body becomes "abcd" and the transfer stops.
      const size_t room = t->keep_body - std::min(t->keep_body, t->response.body.size());
      t->response.body.append(data, std::min(n, room));
      if (n < room) return n;
      t->body_cut = true;
      return 0;  // enough: stops the transfer, the status decides
    }
    // Checked before appending, so the body never grows past the cap: with a cap of 100 and 90
    // bytes held, a piece of 20 aborts and none of it is stored.
    if (t->response.body.size() + n > t->max_body) {
      t->body_too_large = true;
      return 0;  // aborts the transfer
    }
    t->response.body.append(data, n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
      t->response.headers.clear();  // a new response: a redirect or an interim 1xx came before
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      if (!t->response.headers.empty()) {  // folded continuation of the previous header
        auto& value = t->response.headers.back().second;
        value += ' ';
        value += Trim(line);
      }
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      // Splits at the first colon only, so a value may hold colons itself. The blank line that
      // ends the headers has no colon and adds nothing.
      t->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                       std::string(Trim(line.substr(colon + 1))));
    }
    return n;
  }
};

Http::Http() : Http(Options{}) {}

Http::Http(Options options) : options_(std::move(options)) {
  if (GlobalInit()) multi_ = curl_multi_init();
  if (!multi_) log::Error(kTag, "Could not create the transfer set; every web request will fail");
}

// Easy handles are taken out and freed before the multi handle they belong to, the order libcurl
// asks for.
Http::~Http() {
  for (auto& [id, transfer] : active_) Release(*transfer);
  active_.clear();
  for (auto& transfer : ready_) Release(*transfer);
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Frees the curl side only; the callback and response stay usable, which Poll relies on when it
// delivers after releasing. Both pointers end up null, so a second call does nothing.
void Http::Release(Transfer& transfer) {
  if (transfer.easy) {
    if (multi_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  curl_slist_free_all(transfer.request_headers);
  transfer.request_headers = nullptr;
}

// Queues a ready-made failure rather than calling back at once, so the caller gets its handle
// before the callback can run. The status stays 0 and ok stays false.
HttpRequest Http::Fail(std::uint64_t id, Callback callback, std::string url, std::string error) {
  log::Error(kTag, "Request to {} failed: {}", ForLog(url), error);
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->callback = std::move(callback);
  transfer->response.url = std::move(url);
  transfer->response.error = std::move(error);
  ready_.push_back(std::move(transfer));
  return HttpRequest(id);
}

HttpRequest Http::Get(std::string_view url, Callback callback) { return Get(url, {}, std::move(callback)); }

HttpRequest Http::Get(std::string_view url, const HttpHeaders& headers, Callback callback) {
  return Start(url, headers, std::move(callback), nullptr);
}

HttpRequest Http::Post(std::string_view url, std::string body, std::string_view content_type, Callback callback) {
  return Post(url, std::move(body), content_type, {}, std::move(callback));
}

HttpRequest Http::Post(std::string_view url, std::string body, std::string_view content_type,
                       const HttpHeaders& headers, Callback callback) {
  HttpHeaders all = headers;
  all.emplace_back("Content-Type", std::string(content_type));
  return Start(url, all, std::move(callback), &body);
}

HttpRequest Http::PostForStatus(std::string_view url, std::string body, std::string_view content_type,
                                std::size_t keep_answer_bytes, Callback callback) {
  const HttpRequest request = Post(url, std::move(body), content_type, std::move(callback));
  // The body callback first runs inside a later Poll, so the limit is in place in time.
  if (auto it = active_.find(request.id()); it != active_.end())
    it->second->keep_body = std::max<std::size_t>(keep_answer_bytes, 1);
  return request;
}

HttpRequest Http::Start(std::string_view url, const HttpHeaders& headers, Callback callback,
                        const std::string* post_body) {
  // Ids start at 1, which leaves 0 free to mean "no request" in HttpRequest.
  const std::uint64_t id = next_id_++;
  if (!multi_) return Fail(id, std::move(callback), std::string(url), "the HTTP client could not start");

  auto transfer = std::make_unique<Transfer>();
  Transfer& t = *transfer;
  t.id = id;
  t.callback = std::move(callback);
  t.max_body = options_.max_body_bytes;
  t.response.url = std::string(url);

  for (const auto& [name, value] : headers) {
    if (!IsValidHeader(name, value))
      return Fail(id, std::move(t.callback), std::string(url), "refused request header \"" + name + "\"");
    t.request_headers = curl_slist_append(t.request_headers, (name + ": " + value).c_str());
  }

  t.easy = curl_easy_init();
  if (!t.easy) {
    curl_slist_free_all(t.request_headers);
    return Fail(id, std::move(t.callback), std::string(url), "could not create a transfer");
  }
  CURL* e = t.easy;
  const std::string url_text(url);
  curl_easy_setopt(e, CURLOPT_URL, url_text.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);  // POST bodies below switch it to POST
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connect_timeout_ms);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.timeout_ms);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, post_body ? 0L : 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, options_.max_redirects);
  // Only the web: no file://, no other schemes, also not through a redirect.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // curl keeps this raw pointer. It stays valid when the unique_ptr moves between containers, as
  // the Transfer itself does not move on the heap.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error_buffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  if (post_body) {
    // No "Expect: 100-continue" round trip before the body.
    t.request_headers = curl_slist_append(t.request_headers, "Expect:");
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it curl
    // would stop at the first zero byte. The copy is needed because the body belongs to the
    // caller's frame and is gone before Poll sends it.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post_body->size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, post_body->data());
  }
  // curl does not copy the list, so it lives in the Transfer until Release frees it.
  if (t.request_headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.request_headers);
  if (!options_.user_agent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, options_.user_agent.c_str());

  if (const CURLMcode rc = curl_multi_add_handle(static_cast<CURLM*>(multi_), e); rc != CURLM_OK) {
    Release(t);
    return Fail(id, std::move(t.callback), std::string(url), curl_multi_strerror(rc));
  }
  active_.emplace(id, std::move(transfer));
  return HttpRequest(id);
}

bool Http::Cancel(HttpRequest request) {
  if (!request) return false;
  if (auto it = active_.find(request.id()); it != active_.end()) {
    // Release comes first, since erasing destroys the Transfer that holds the error buffer and the
    // callback data curl points to.
    Release(*it->second);
    active_.erase(it);
    return true;
  }
  // A finished transfer is only stripped of its callback, not erased, because Poll may be walking
  // delivering_ by index. Thus one callback can cancel another due later in the same Poll.
  for (auto* list : {&ready_, &delivering_}) {
    for (auto& transfer : *list) {
      if (transfer && transfer->id == request.id() && transfer->callback) {
        transfer->callback = nullptr;  // delivery skips it
        return true;
      }
    }
  }
  return false;
}

bool Http::IsPending(HttpRequest request) const {
  if (!request) return false;
  if (active_.count(request.id())) return true;
  for (const auto* list : {&ready_, &delivering_})
    for (const auto& transfer : *list)
      if (transfer && transfer->id == request.id() && transfer->callback) return true;
  return false;
}

// Fills in the response while the easy handle still exists, so it must run before Release. A
// transfer succeeds only if curl reports no error and the status is 200 to 299.
void Http::Finish(Transfer& t, int curl_code) {
  HttpResponse& r = t.response;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  char* effective = nullptr;
  if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) r.url = effective;

  // OnBody's deliberate stop looks like a write error to curl. Clearing it lets the status decide:
  // a cut answer with 200 is ok, one with 500 fails but keeps its first bytes.
  if (curl_code == CURLE_WRITE_ERROR && t.body_cut) curl_code = CURLE_OK;  // stopped on purpose
  if (curl_code != CURLE_OK) {
    r.ok = false;
    r.body.clear();  // a partial body must never pass for the real thing
    if (t.body_too_large) {
      r.error = "the response is larger than " + std::to_string(t.max_body) + " bytes";
    } else {
      r.error = curl_easy_strerror(static_cast<CURLcode>(curl_code));
      if (t.error_buffer[0]) r.error += std::string(": ") + t.error_buffer;
    }
  } else if (status < 200 || status >= 300) {
    r.ok = false;
    r.error = "HTTP status " + std::to_string(status);
    if (status >= 300 && status < 400) r.error += " (a redirect, not followed)";
  } else {
    r.ok = true;
  }
  if (!r.ok) log::Warn(kTag, "Request to {} failed: {}", ForLog(r.url), r.error);
}

void Http::Poll(int wait_ms) {
  // A nested call would replace delivering_ while the outer loop is still walking it.
  if (polling_) {
    log::Error(kTag, "Poll called from inside an HTTP callback; ignored");
    return;
  }
  polling_ = true;
  if (multi_ && !active_.empty()) {
    auto* multi = static_cast<CURLM*>(multi_);
    if (wait_ms > 0) curl_multi_poll(multi, nullptr, 0, wait_ms, nullptr);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
      // The message belongs to curl and is no longer valid once Release removes the handle.
      const int result = message->data.result;  // read before the handle goes away
      auto it = t ? active_.find(t->id) : active_.end();
      if (it == active_.end()) continue;
      Finish(*t, result);
      Release(*t);
      // Moving to ready_ here means the callback runs later in this same Poll, once curl's message
      // queue has been drained.
      ready_.push_back(std::move(it->second));
      active_.erase(it);
    }
  }

  // Callbacks may start requests that fail at once and land in ready_. Swapping the list out first
  // keeps the loop's vector from growing and leaves those failures for the next Poll.
  delivering_ = std::move(ready_);
  ready_.clear();
  for (size_t i = 0; i < delivering_.size(); ++i) {
    Callback callback = std::move(delivering_[i]->callback);
    // A moved-from std::function has no guaranteed state, so it is cleared by hand. From here
    // IsPending and Cancel return false for this request, even inside its own callback.
    delivering_[i]->callback = nullptr;
    if (!callback) continue;  // cancelled
    // A throw must not escape: it would skip the remaining callbacks and leave polling_ set, and
    // later Polls would then be refused.
    try {
      callback(std::move(delivering_[i]->response));
    } catch (const std::exception& e) {
      log::Error(kTag, "An HTTP callback threw: {}", e.what());
    } catch (...) {
      log::Error(kTag, "An HTTP callback threw");
    }
  }
  delivering_.clear();
  polling_ = false;
}

}  // namespace wp
