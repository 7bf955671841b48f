// The analytics layer: records in analytics.ndjson and batch delivery to a real server.
#include "services/AnalyticsService.h"

#include "ServicesTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace wp {
namespace {

using stest::ReportServer;
using Names = std::vector<std::string>;

// Drives a real analytics service against files in a temporary directory and a local HTTP server.
// A test tracks events through a started service, then checks what reached the log, what the
// server received and how far the cursor moved. The log and cursor belong to the directory rather
// than to the service, so building a second service in the same test acts as a restart, and tests
// that want a clean slate delete both files. Delivery runs while the loop is driven, so the tests
// wait for the expected request and for posting to end before they check the unsent count.
class AnalyticsServiceTest : public stest::EngineFixture {
 protected:
  // Without a URL the service writes its log and has nowhere to post. Each call returns a fresh
  // value, so a test can change batch size or delays before handing it to Started.
  AnalyticsService::Config Config(const std::string& url = {}) {
    AnalyticsService::Config config;
    config.appId = "test-app";
    config.reportUrl = url;
    config.deviceId = "device-1";
    return config;
  }
  std::unique_ptr<AnalyticsService> Started(AnalyticsService::Config config) {
    auto service = std::make_unique<AnalyticsService>();
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
    // compile in a function that returns one. If Start fails, the test is marked failed but goes
    // on with the service.
    EXPECT_TRUE(service->Start(std::move(config)));
    return service;
  }
  // Gives the first line of the cursor file, the byte offset as text up to which the log has been
  // accepted. A missing file gives an empty string, which differs from "0".
  std::string Cursor() {
    std::ifstream in(m_dir.File(AnalyticsService::kCursorFile));
    std::string text;
    std::getline(in, text);
    return text;
  }
};

// --- records

TEST_F(AnalyticsServiceTest, EventLineCarriesSuperDynamicAndOwnPropertiesInPrecedenceOrder) {
  auto service = Started(Config());
  int coins = 10;
  service->SetSuperProperties({{"channel", "store"}, {"shared", "super"}});
  // The callback captures coins by reference, so it sees the value at the moment of each Track.
  // The key "shared" is set at three levels to show which one wins: dynamic over super, and the
  // event's own over both.
  service->SetDynamicSuperProperties([&] { return nlohmann::json{{"coin_current", coins}, {"shared", "dynamic"}}; });
  service->Identify("player-7");

  ASSERT_TRUE(service->Track("coin_get", {{"change_amount", 5}}));
  coins = 15;  // read again at the next event, never cached
  ASSERT_TRUE(service->Track("coin_cost", {{"shared", "event"}}));

  auto records = service->ReadRecords();
  ASSERT_EQ(records.size(), 2u);
  const auto& first = records[0];
  EXPECT_EQ(first["type"], "track");
  EXPECT_EQ(first["event"], "coin_get");
  EXPECT_EQ(first["distinct_id"], "player-7");
  EXPECT_EQ(first["device_id"], "device-1");
  EXPECT_EQ(first["app_id"], "test-app");
  EXPECT_EQ(first["zone_offset"], 0);
  EXPECT_EQ(first["time"].get<std::string>().size(), 23u);  // yyyy-MM-dd HH:mm:ss.SSS
  // Compares the whole object, so an unexpected extra property fails as well. The first event has
  // no "shared" of its own, so the dynamic value stands, and coin_current is 10 because coins
  // changed only afterwards.
  EXPECT_EQ(first["properties"],
            (nlohmann::json{{"channel", "store"}, {"shared", "dynamic"}, {"coin_current", 10}, {"change_amount", 5}}));
  EXPECT_EQ(records[1]["properties"]["coin_current"], 15);
  EXPECT_EQ(records[1]["properties"]["shared"], "event");
  EXPECT_NE(first["uuid"], records[1]["uuid"]);
  EXPECT_EQ(service->LogPath(), m_dir.File("analytics.ndjson"));
}

TEST_F(AnalyticsServiceTest, UserOperationsAreTheirOwnLinesAndAddKeepsOnlyNumbers) {
  auto service = Started(Config());
  EXPECT_TRUE(service->UserSet({{"last_login_time", "2024-03-09 18:05:00"}}));
  EXPECT_TRUE(service->UserSetOnce({{"first_active_time", "2024-03-09 18:05:00"}}));
  // The text entry is filtered out and the numeric one still written. In the next call nothing
  // numeric is left, so it returns false and adds no line.
  EXPECT_TRUE(service->UserAdd({{"total_login_days", 1}, {"bad", "text"}}));
  EXPECT_FALSE(service->UserAdd({{"bad", "text"}}));
  // An empty object and a value that is not an object are both refused, so six calls leave three
  // lines in the log.
  EXPECT_FALSE(service->UserSet(nlohmann::json::object()));
  EXPECT_FALSE(service->UserSet(nlohmann::json::array({1})));

  auto records = service->ReadRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["type"], "user_set");
  EXPECT_EQ(records[1]["type"], "user_setOnce");
  EXPECT_EQ(records[2]["type"], "user_add");
  EXPECT_EQ(records[2]["properties"], (nlohmann::json{{"total_login_days", 1}}));
  EXPECT_FALSE(records[0].contains("event"));
}

TEST_F(AnalyticsServiceTest, TimedEventGetsDurationOnceOnTheLoopClock) {
  auto service = Started(Config());
  service->TimeEvent("level_end");
  // The loop clock moves only by hand here, so the duration is exact: 2.5 seconds before the
  // unrelated event plus 1.0 after it gives 3.5.
  m_loop.Advance(2.5);
  service->Track("level_start");  // another event: no duration, timer kept
  m_loop.Advance(1.0);
  service->Track("level_end", {{"level", 3}});
  service->Track("level_end", {{"level", 4}});

  auto records = service->ReadRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_FALSE(records[0]["properties"].contains("#duration"));
  EXPECT_DOUBLE_EQ(records[1]["properties"]["#duration"].get<double>(), 3.5);
  // The first level_end used up the timer. A second one without a new TimeEvent has no start to
  // measure from, so the key is absent rather than zero.
  EXPECT_FALSE(records[2]["properties"].contains("#duration"));
}

TEST_F(AnalyticsServiceTest, RefusedInputsAndDisabledTrackingWriteNothing) {
  auto service = Started(Config());
  // The return type is spelled out because a lambda whose body only throws would be deduced as
  // returning void and could not serve as a provider.
  service->SetDynamicSuperProperties([]() -> nlohmann::json { throw std::runtime_error("store gone"); });
  EXPECT_FALSE(service->Track(""));
  EXPECT_FALSE(service->Track("x", nlohmann::json::array({1, 2})));
  service->EnableTracking(false);
  EXPECT_FALSE(service->Track("level_start"));
  EXPECT_FALSE(service->UserSet({{"a", 1}}));
  service->EnableTracking(true);
  EXPECT_TRUE(service->Track("level_start"));  // a failing provider does not stop the event

  // Four refused calls and one accepted: a single record shows that a refusal leaves no partial
  // line behind.
  auto records = service->ReadRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["event"], "level_start");
  EXPECT_FALSE(AnalyticsService().Start(AnalyticsService::Config{}));  // no app id
}

TEST_F(AnalyticsServiceTest, LineCutShortByACrashIsPassedOverAndTheNextRecordStartsClean) {
  {
    // The inner scope closes the stream, so the bytes are on disk before the service opens the
    // file. The second line has no newline at its end; a record appended straight after it would
    // merge with the fragment and be lost too.
    std::ofstream out(m_dir.File("analytics.ndjson"), std::ios::binary);
    out << R"({"type":"track","event":"before"})"
        << "\n"
        << R"({"type":"track","eve)";
  }
  ReportServer server;
  auto service = Started(Config(server.Url()));
  service->Track("after");
  auto records = service->ReadRecords();
  // The fragment is not counted: the two records are the complete line written by hand and the new
  // one.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1]["event"], "after");

  service->Flush();
  ASSERT_TRUE(Drive([&] { return !service->IsPosting() && server.Requests() == 1; }));
  // No cursor file exists yet, so the line already in the log counts as unsent and goes out ahead
  // of the new event.
  EXPECT_EQ(server.EventNames(0), (Names{"before", "after"}));
  EXPECT_EQ(service->UnsentCount(), 0u);
}

// --- delivery

TEST_F(AnalyticsServiceTest, PostsBatchAsJsonArrayAndNeverSendsAnAcceptedEventAgain) {
  // Declared before the service, so it is destroyed after it and stays reachable for as long as
  // the service may post.
  ReportServer server;
  auto service = Started(Config(server.Url()));
  service->Track("a");
  service->Track("b");
  service->UserAdd({{"total_login_days", 1}});
  EXPECT_EQ(service->UnsentCount(), 3u);

  ASSERT_TRUE(Drive([&] { return server.Requests() == 1 && !service->IsPosting(); }));
  auto body = nlohmann::json::parse(server.Bodies()[0]);
  ASSERT_TRUE(body.is_array());
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(body[2]["type"], "user_add");
  EXPECT_EQ(server.ContentTypes()[0], "application/json");
  EXPECT_EQ(service->UnsentCount(), 0u);
  // The cursor is a byte offset, so once everything is accepted it equals the size of the log.
  EXPECT_EQ(Cursor(), std::to_string(std::filesystem::file_size(service->LogPath())));

  // Neither 30 seconds of loop time nor an explicit Flush may produce a request when nothing is
  // unsent.
  AdvanceWithHttp(30);
  service->Flush();
  AdvanceWithHttp(1);
  EXPECT_EQ(server.Requests(), 1u);

  service->Track("c");  // a later event goes in a batch of its own
  // Flush is not called here; moving the clock on by 6 seconds is enough for the service to post
  // by itself.
  AdvanceWithHttp(6);
  ASSERT_TRUE(Drive([&] { return server.Requests() == 2 && !service->IsPosting(); }));
  EXPECT_EQ(server.EventNames(1), (Names{"c"}));
}

TEST_F(AnalyticsServiceTest, FailedPostKeepsEventsAndRetriesAfterTheDelay) {
  // The listed statuses are given out in order, so the first post is refused and the second
  // accepted.
  ReportServer server({500, 200});
  auto config = Config(server.Url());
  config.firstRetryDelay = 4;
  auto service = Started(config);
  service->Track("a");
  service->Track("b");

  ASSERT_TRUE(Drive([&] { return server.Requests() == 1 && !service->IsPosting(); }));
  EXPECT_EQ(service->UnsentCount(), 2u);
  service->Track("c");
  // 3 seconds is short of the 4 second delay. The further 1.5 brings the total to 4.5, and the
  // retry goes out.
  AdvanceWithHttp(3);  // still inside the retry delay
  EXPECT_EQ(server.Requests(), 1u);

  AdvanceWithHttp(1.5);
  ASSERT_TRUE(Drive([&] { return server.Requests() == 2 && !service->IsPosting(); }));
  EXPECT_EQ(server.EventNames(0), (Names{"a", "b"}));
  // The retry is not a replay of the first body. It is built from what is unsent at that moment,
  // so "c", tracked during the wait, joins "a" and "b".
  EXPECT_EQ(server.EventNames(1), (Names{"a", "b", "c"}));
  EXPECT_EQ(service->UnsentCount(), 0u);
  AdvanceWithHttp(20);
  EXPECT_EQ(server.Requests(), 2u);
}

TEST_F(AnalyticsServiceTest, UnsentEventsSurviveARestartAndAcceptedOnesStaySent) {
  {
    // The first post is accepted and moves the cursor, the second is refused and leaves it in
    // place. That puts the cursor in the middle of the log when the service goes away.
    ReportServer server({200, 500});
    auto service = Started(Config(server.Url()));
    service->Track("sent-before-restart");
    ASSERT_TRUE(Drive([&] { return server.Requests() == 1 && !service->IsPosting(); }));
    service->Track("unsent-1");
    service->Track("unsent-2");
    AdvanceWithHttp(6);
    ASSERT_TRUE(Drive([&] { return server.Requests() == 2 && !service->IsPosting(); }));
    EXPECT_EQ(service->UnsentCount(), 2u);
  }  // the process ends with two events unsent

  ReportServer server;
  auto service = Started(Config(server.Url()));
  // Checked before anything is tracked or driven, so the count of 2 can come only from the log and
  // cursor on disk.
  EXPECT_EQ(service->UnsentCount(), 2u);
  service->Track("after-restart");
  ASSERT_TRUE(Drive([&] { return server.Requests() == 1 && !service->IsPosting(); }));
  EXPECT_EQ(server.EventNames(0), (Names{"unsent-1", "unsent-2", "after-restart"}));
}

TEST_F(AnalyticsServiceTest, BacklogGoesOutInBatchesOfTheConfiguredSize) {
  ReportServer server;
  auto config = Config(server.Url());
  // Five events in batches of at most two make three posts: two, two and one. The service goes on
  // to the next batch without a new Track or Flush.
  config.batchSize = 2;
  auto service = Started(config);
  for (const char* name : {"1", "2", "3", "4", "5"}) service->Track(name);
  ASSERT_TRUE(Drive([&] { return service->UnsentCount() == 0 && !service->IsPosting(); }));
  ASSERT_EQ(server.Requests(), 3u);
  EXPECT_EQ(server.EventNames(0), (Names{"1", "2"}));
  EXPECT_EQ(server.EventNames(1), (Names{"3", "4"}));
  EXPECT_EQ(server.EventNames(2), (Names{"5"}));
}

TEST_F(AnalyticsServiceTest, FileIsRotatedOnlyWhenNothingUnsentWouldBeMovedAway) {
  ReportServer server({500});
  auto config = Config(server.Url());
  // The limit is small enough for twenty events to pass it, while the long retry delay keeps the
  // refused batch unsent for the whole first half of the test. Rotating then would move events
  // away that still have to be sent.
  config.rotateBytes = 2000;
  config.firstRetryDelay = 1000;
  auto service = Started(config);
  for (int i = 0; i < 20; ++i) service->Track("e" + std::to_string(i));
  ASSERT_TRUE(Drive([&] { return server.Requests() == 1 && !service->IsPosting(); }));
  EXPECT_FALSE(std::filesystem::exists(m_dir.File(AnalyticsService::kOldLogFile)));
  EXPECT_EQ(service->ReadRecords().size(), 20u);
  EXPECT_EQ(service->UnsentCount(), 20u);

  // Without a report URL nothing waits to be sent: the file turns over.
  service.reset();
  // The service is released first so that its log is closed before being deleted. The log and the
  // cursor go together, since an offset means nothing without the file it was measured in.
  std::filesystem::remove(m_dir.File(AnalyticsService::kLogFile));
  std::filesystem::remove(m_dir.File(AnalyticsService::kCursorFile));
  config.reportUrl.clear();
  service = Started(config);
  for (int i = 0; i < 20; ++i) service->Track("e" + std::to_string(i));
  const auto older = jsonlines::ReadAll(m_dir.File(AnalyticsService::kOldLogFile));
  const auto current = service->ReadRecords();
  ASSERT_FALSE(older.empty());
  ASSERT_FALSE(current.empty());
  // The limit may be overshot by the line that reaches it; 400 bytes is the allowance for that one
  // line.
  EXPECT_LT(std::filesystem::file_size(service->LogPath()), 2000u + 400u);  // at most one line past the limit
  EXPECT_EQ(current.back()["event"], "e19");
  // The two files hold the newest events, in order, without a gap.
  int expected = 20 - static_cast<int>(older.size() + current.size());
  // Counting starts at the oldest event still kept. If the old file held 8 records and the current
  // one 5, the first expected name would be e7 and the last e19.
  for (const auto* records : {&older, &current})
    for (const auto& record : *records) EXPECT_EQ(record["event"], "e" + std::to_string(expected++));
}

// --- what the collector answers

TEST_F(AnalyticsServiceTest, RedirectedBatchStaysQueuedAndNothingGoesElsewhere) {
  // Lives outside the loop, so its request count covers the status codes tried so far and has to
  // stay at zero throughout.
  ReportServer otherHost;  // another origin: same address, another port
  for (int code : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(code);
    ReportServer server({code, 200});
    // A 301-303 would turn into a GET of a page that answers 200; a 307/308 would re-post the
    // batch to the other host.
    if (code >= 307) server.RedirectTo(otherHost.Url());
    auto config = Config(server.Url());
    config.firstRetryDelay = 4;
    auto service = Started(config);
    service->Track("a");
    service->Track("b");

    ASSERT_TRUE(Drive([&] { return server.Requests() == 1 && !service->IsPosting(); }));
    EXPECT_EQ(service->UnsentCount(), 2u);
    // Shows that the POST was not turned into a GET. Together with the unsent count of 2 it means
    // a redirect is handled as a failed delivery.
    EXPECT_EQ(server.Gets(), 0);
    EXPECT_EQ(otherHost.Requests(), 0u);

    AdvanceWithHttp(4.5);  // the retry, now accepted
    ASSERT_TRUE(Drive([&] { return server.Requests() == 2 && !service->IsPosting(); }));
    EXPECT_EQ(server.EventNames(1), (Names{"a", "b"}));
    EXPECT_EQ(service->UnsentCount(), 0u);

    // Each code needs an empty log and no cursor, otherwise the next round would start with this
    // round's records. The service goes first because it has the log open.
    service.reset();
    std::filesystem::remove(m_dir.File(AnalyticsService::kLogFile));
    std::filesystem::remove(m_dir.File(AnalyticsService::kCursorFile));
  }
}

TEST_F(AnalyticsServiceTest, LargeAnswerIsReadOnlyToTheLimitAndItsStatusDecides) {
  // 64 MiB, far more than socket buffers take in. The bound checked below is a quarter of it, 16
  // MiB, so a client that read the whole body would fail clearly.
  constexpr std::size_t kAnswer = std::size_t{64} << 20;
  for (int status : {200, 500}) {
    SCOPED_TRACE(status);
    ReportServer server({status});
    server.AnswerWith(kAnswer);
    auto config = Config(server.Url());
    // Longer than the 10 seconds advanced below, so in the 500 round a second request could not be
    // a regular retry.
    config.firstRetryDelay = 1000;
    auto service = Started(config);
    service->Track("a");

    ASSERT_TRUE(Drive([&] { return server.Requests() == 1 && !service->IsPosting(); }));
    // The status alone decides, although the body was cut off: 200 leaves nothing unsent and 500
    // keeps the event.
    EXPECT_EQ(service->UnsentCount(), status == 200 ? 0u : 1u);
    // The client stopped reading after a few kilobytes: only what the socket buffers took in
    // ever left the server.
    EXPECT_LT(server.BytesServed(), kAnswer / 4);
    AdvanceWithHttp(10);
    EXPECT_EQ(server.Requests(), 1u);  // accepted once, or waiting for its retry: never resent at once

    service.reset();
    std::filesystem::remove(m_dir.File(AnalyticsService::kLogFile));
    std::filesystem::remove(m_dir.File(AnalyticsService::kCursorFile));
  }
}

// --- the cursor

TEST_F(AnalyticsServiceTest, CursorPastTheEndOfTheLogIsResetAtOnceAndNothingIsSkipped) {
  {  // a cursor left behind by a log that is gone
    std::ofstream out(m_dir.File(AnalyticsService::kCursorFile));
    out << "3000\n";
  }
  {
    // Refuses the post, so the cursor cannot move forward through a delivery and hide the effect
    // of the stale value.
    ReportServer refusing({500});
    auto config = Config(refusing.Url());
    config.firstRetryDelay = 1000;
    auto service = Started(config);
    // The reset must be on disk before the first event is written. If 3000 stayed there while the
    // log grew past it, the next start would take it for a valid offset and skip the events in
    // front of it.
    EXPECT_EQ(Cursor(), "0");
    for (int i = 0; i < 30; ++i) service->Track("e" + std::to_string(i));  // the log grows past 3000
    ASSERT_GT(std::filesystem::file_size(service->LogPath()), 3000u);
  }
  ReportServer server;
  auto service = Started(Config(server.Url()));
  // All thirty are still unsent after the restart, including those in the first 3000 bytes.
  EXPECT_EQ(service->UnsentCount(), 30u);
  ASSERT_TRUE(Drive([&] { return service->UnsentCount() == 0 && !service->IsPosting(); }));
  ASSERT_EQ(server.Requests(), 1u);
  const Names names = server.EventNames(0);
  ASSERT_EQ(names.size(), 30u);
  EXPECT_EQ(names.front(), "e0");
  EXPECT_EQ(names.back(), "e29");
}

TEST_F(AnalyticsServiceTest, CursorOfAnEarlierLogCountsForNothingInTheNewOne) {
  ReportServer server;
  {
    auto service = Started(Config(server.Url()));
    for (int i = 0; i < 10; ++i) service->Track("old" + std::to_string(i));
    ASSERT_TRUE(Drive([&] { return service->UnsentCount() == 0 && !service->IsPosting(); }));
  }
  // A rotation cut short: the log moved aside, the cursor still the one of the old log, and a new
  // log that grows past it before the next start.
  std::filesystem::rename(m_dir.File(AnalyticsService::kLogFile), m_dir.File(AnalyticsService::kOldLogFile));
  // Still the size of the old log, since all ten old events were accepted before the rename.
  const std::string stale = Cursor();
  {
    // Writes the new log without a service, so nothing corrects the cursor in the meantime. The
    // scope closes the file before the next service opens it.
    jsonlines::LineFile log;
    ASSERT_TRUE(log.Open(m_dir.File(AnalyticsService::kLogFile)));
    for (int i = 0; i < 20; ++i)
      log.Append(jsonlines::DumpJson(
          {{"type", "track"}, {"event", "new" + std::to_string(i)}, {"properties", {{"pad", std::string(200, 'x')}}}}));
    // Makes sure the case is the hard one: the stale offset falls inside the new log, so comparing
    // it with the file size would not expose it.
    ASSERT_GT(log.Size(), std::stoull(stale));
  }
  auto service = Started(Config(server.Url()));
  EXPECT_EQ(service->UnsentCount(), 20u);
  ASSERT_TRUE(Drive([&] { return service->UnsentCount() == 0 && !service->IsPosting(); }));
  // The server lives through both services, so request 0 carried the old events and request 1
  // carries the new ones.
  ASSERT_EQ(server.Requests(), 2u);
  const Names names = server.EventNames(1);
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "new0");
}

// --- exit

TEST_F(AnalyticsServiceTest, ExitFlushDeliversTheLastEventsOnceAndGivesUpOnASilentServer) {
  {
    ReportServer server;
    {
      auto service = Started(Config(server.Url()));
      service->Track("level_end");
      service->UserSet({{"coin_left", 10}});
      service->FlushBeforeExit();  // no frame runs after this
      // Checked without driving the loop: the flush has to wait for the answer itself and record
      // it before it returns.
      EXPECT_EQ(service->UnsentCount(), 0u);
    }
    ASSERT_EQ(server.Requests(), 1u);
    EXPECT_NE(server.Bodies()[0].find("coin_left"), std::string::npos);
    auto service = Started(Config(server.Url()));  // the next start sends nothing again
    EXPECT_EQ(service->UnsentCount(), 0u);
    AdvanceWithHttp(10);
    EXPECT_EQ(server.Requests(), 1u);
  }
  std::filesystem::remove(m_dir.File(AnalyticsService::kLogFile));
  std::filesystem::remove(m_dir.File(AnalyticsService::kCursorFile));

  ReportServer silent;
  silent.HoldAnswers(true);
  {
    auto config = Config(silent.Url());
    // 0.3 seconds is the wait under test; the 2 second bound below leaves room for a slow machine.
    config.exitWait = 0.3;
    auto service = Started(config);
    service->Track("level_end");
    const auto before = std::chrono::steady_clock::now();
    service->FlushBeforeExit();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));  // bounded, not the HTTP timeout
    EXPECT_FALSE(service->IsPosting());
    // Without an answer the event counts as unsent, even if the server has received it. It is kept
    // for the next start, where a repeat is possible but a loss is not.
    EXPECT_EQ(service->UnsentCount(), 1u);
  }
  silent.HoldAnswers(false);
  ReportServer server;
  auto service = Started(Config(server.Url()));
  ASSERT_TRUE(Drive([&] { return service->UnsentCount() == 0 && !service->IsPosting(); }));
  EXPECT_EQ(server.EventNames(0), (Names{"level_end"}));
}

// --- the size cap

TEST_F(AnalyticsServiceTest, WhileDeliveryFailsTheOldestLinesAreDroppedAndTheNextBatchCountsThem) {
  constexpr int kEvents = 200;
  ReportServer server({500, 200});
  auto config = Config(server.Url());
  // The unsent cap of 8000 bytes is half the rotation limit, and a batch of 1000 is larger than
  // the 200 events, so the whole surviving backlog fits into one post.
  config.maxUnsentBytes = 8000;
  config.rotateBytes = 16000;
  config.firstRetryDelay = 4;
  config.batchSize = 1000;
  std::uint64_t dropped = 0;
  {
    auto service = Started(config);
    for (int i = 0; i < kEvents; ++i) {
      service->Track("e" + std::to_string(i));
      // Checked after each event, because the file must stay bounded during the outage and not
      // merely at its end. The 400 bytes allow for one line past the limit.
      ASSERT_LE(std::filesystem::file_size(service->LogPath()), 16000u + 400u);
    }
    ASSERT_TRUE(Drive([&] { return server.Requests() == 1 && !service->IsPosting(); }));  // refused
    dropped = service->DroppedCount();
    EXPECT_GT(dropped, 0u);
    // Each event is either still unsent or counted as dropped. If 140 had been dropped, 60 would
    // remain.
    EXPECT_EQ(service->UnsentCount() + dropped, static_cast<std::size_t>(kEvents));
  }
  auto service = Started(config);  // the count survives a restart
  EXPECT_EQ(service->DroppedCount(), dropped);
  ASSERT_TRUE(Drive([&] { return service->UnsentCount() == 0 && !service->IsPosting(); }));

  const auto batch = nlohmann::json::parse(server.Bodies().back());
  ASSERT_GE(batch.size(), 2u);
  // The report of the loss comes first and takes one place in the batch, so event names are
  // shifted by one. With 140 dropped, batch[1] is e140 and batch[60] is e199.
  EXPECT_EQ(batch[0]["event"], AnalyticsService::kDroppedEvent);
  EXPECT_EQ(batch[0]["properties"]["dropped_count"], dropped);
  // The newest events survive, in order and without a gap.
  for (std::size_t i = 1; i < batch.size(); ++i) EXPECT_EQ(batch[i]["event"], "e" + std::to_string(dropped + i - 1));
  EXPECT_EQ(batch.back()["event"], "e" + std::to_string(kEvents - 1));
  // The count returns to zero once the batch that reports it is accepted, so the same loss is not
  // reported twice.
  EXPECT_EQ(service->DroppedCount(), 0u);
}

}  // namespace
}  // namespace wp
