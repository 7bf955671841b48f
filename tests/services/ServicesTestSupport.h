#pragma once
// Shared set-up for the services tests: a temporary data folder with a real store, a virtual
// main loop and a real HTTP client in Engine(), and a report server on 127.0.0.1.
#include "support/EngineSupport.h"

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Loop.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wp::stest {

// Platform, store, loop and HTTP client in Engine() for the life of the fixture.
class EngineFixture : public support::EngineTest {
 protected:
  EngineFixture() : EngineTest("services") {}
  void SetUp() override {
    EngineTest::SetUp();
    Engine().http = &m_http;
  }

  // Runs frames and HTTP polls until `done` holds (at most about five seconds of real time).
  bool Drive(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      m_http.Poll(5);
      m_loop.RunFrame();
    }
    return true;
  }
  // Moves virtual time on by `seconds`, polling HTTP on every frame.
  void AdvanceWithHttp(double seconds) {
    const int frames = static_cast<int>(seconds / m_loop.FrameLength()) + 1;
    for (int i = 0; i < frames; ++i) {
      m_http.Poll(0);
      m_loop.RunFrame();
    }
  }

  Http m_http;
};

// A report endpoint on 127.0.0.1 that records each POST body and answers with the next status
// of a script (the last one repeats). A 3xx answer points at RedirectTo's address (by default
// "/moved", a page that answers a GET with 200).
class ReportServer {
 public:
  explicit ReportServer(std::vector<int> statuses = {200}) : m_statuses(std::move(statuses)) {
    m_server.Post("/report", [this](const httplib::Request& request, httplib::Response& response) {
      std::unique_lock lock(m_mutex);
      m_bodies.push_back(request.body);
      m_contentTypes.push_back(request.get_header_value("Content-Type"));
      const int status = m_statuses.size() > 1 ? m_statuses.front() : m_statuses.back();
      if (m_statuses.size() > 1) m_statuses.erase(m_statuses.begin());
      m_released.wait(lock, [this] { return !m_holding; });
      response.status = status;
      if (status >= 300 && status < 400) response.set_header("Location", m_location);
      if (m_answerBytes > 0) {
        // Streamed, so the server holds only one piece of it.
        response.set_content_provider(m_answerBytes, "application/octet-stream",
                                      [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                        static const std::string piece(64 << 10, 'x');
                                        const std::size_t n = std::min(length, piece.size());
                                        {
                                          std::lock_guard guard(m_mutex);
                                          m_bytesServed = std::max(m_bytesServed, offset + n);
                                        }
                                        return sink.write(piece.data(), n);
                                      });
      } else {
        response.set_content(status == 200 ? R"({"code":0})" : "failed", "application/json");
      }
    });
    m_server.Get("/moved", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(m_mutex);
      ++m_gets;
      response.set_content(R"({"code":0})", "application/json");
    });
    m_server.set_keep_alive_max_count(1);  // no idle connection holds up stop()
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
  }
  ~ReportServer() {
    HoldAnswers(false);
    m_server.stop();
    m_thread.join();
  }
  ReportServer(const ReportServer&) = delete;
  ReportServer& operator=(const ReportServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/report"; }
  // Where 3xx answers point.
  void RedirectTo(std::string location) {
    std::lock_guard lock(m_mutex);
    m_location = std::move(location);
  }
  // Every answer carries a body of this many bytes.
  void AnswerWith(std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_answerBytes = bytes;
  }
  // While held, requests are taken in but not answered.
  void HoldAnswers(bool hold) {
    {
      std::lock_guard lock(m_mutex);
      m_holding = hold;
    }
    m_released.notify_all();
  }
  // How far into its answer body the server got.
  std::size_t BytesServed() const {
    std::lock_guard lock(m_mutex);
    return m_bytesServed;
  }
  // GETs of the page 3xx answers point at by default.
  int Gets() const {
    std::lock_guard lock(m_mutex);
    return m_gets;
  }
  std::size_t Requests() const {
    std::lock_guard lock(m_mutex);
    return m_bodies.size();
  }
  std::vector<std::string> Bodies() const {
    std::lock_guard lock(m_mutex);
    return m_bodies;
  }
  std::vector<std::string> ContentTypes() const {
    std::lock_guard lock(m_mutex);
    return m_contentTypes;
  }
  // The event names of one request body, in order.
  std::vector<std::string> EventNames(std::size_t request) const {
    std::vector<std::string> names;
    auto body = nlohmann::json::parse(Bodies().at(request), nullptr, false);
    if (!body.is_array()) return {"<not an array>"};
    for (const auto& record : body) names.push_back(record.value("event", std::string("<no event>")));
    return names;
  }

 private:
  httplib::Server m_server;
  int m_port = 0;
  std::thread m_thread;
  mutable std::mutex m_mutex;
  std::condition_variable m_released;
  bool m_holding = false;
  std::string m_location = "/moved";
  std::size_t m_answerBytes = 0;
  std::size_t m_bytesServed = 0;
  int m_gets = 0;
  std::vector<int> m_statuses;
  std::vector<std::string> m_bodies;
  std::vector<std::string> m_contentTypes;
};

}  // namespace wp::stest
