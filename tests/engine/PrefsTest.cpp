/*
 * Exercises Prefs on real SQLite files in a temporary folder. Most tests write through one Prefs,
 * then look at the result through a reopened Prefs, a raw SQLite connection or the bytes of the
 * files, so that a value held only in memory cannot pass for a stored one. Raw connections also
 * play the other program that holds a lock, and helper functions build damaged files before the
 * store opens them. The last test kills forked writers and compares the file with what they
 * reported through a pipe.
 */
#include "engine/Prefs.h"

#include "support/EngineSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <random>

namespace fs = std::filesystem;
using wp::Prefs;
using wp::support::LogCapture;
using wp::support::TempDir;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  // Must be declared before path, whose initializer uses it. GoogleTest builds a new fixture for
  // each test, so every test starts in an empty folder.
  TempDir dir;
  std::string path = dir.File("prefs.sqlite");
};

// A second connection to the same file, as another process would hold it.
struct RawDb {
  sqlite3* db = nullptr;
  // Creating the file when it is missing lets the damage helpers build a database from nothing
  // with the same type.
  explicit RawDb(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  }
  ~RawDb() { sqlite3_close_v2(db); }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  // Gives the first column of the first row as text. A statement that fails or finds no row gives
  // "<error>", and a NULL gives an empty string, so neither can be taken for an expected value.
  std::string Scalar(const char* sql) {
    sqlite3_stmt* s = nullptr;
    std::string out = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(s, 0);
      // The text belongs to the statement and is gone after finalize, so it is copied first.
      out = text ? reinterpret_cast<const char*>(text) : "";
    }
    // Finalizing also ends the read transaction. A statement left open would keep this connection
    // on an old snapshot and hide later commits from the next query.
    sqlite3_finalize(s);
    return out;
  }
};

// Looks for the marker anywhere in the name, so a moved log file beside the database would be
// found as well.
std::vector<fs::path> MovedAsideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".broken-") != std::string::npos) found.push_back(entry.path());
  return found;
}

}  // namespace

// --- reads and types

TEST_F(PrefsTest, MissingKeysAndOtherTypesReadAsTheDefault) {
  Prefs prefs(path);
  ASSERT_TRUE(prefs.IsOpen());
  ASSERT_TRUE(prefs.SetInt("coins", 1500));
  ASSERT_TRUE(prefs.SetString("name", "Ana"));

  EXPECT_EQ(prefs.GetInt("missing", 7), 7);
  EXPECT_EQ(prefs.GetString("missing", "x"), "x");
  EXPECT_FALSE(prefs.HasKey("missing"));
  EXPECT_EQ(prefs.GetInt("coins", 1), 1500);
  EXPECT_EQ(prefs.GetString("coins", "def"), "def");  // holds an int
  EXPECT_EQ(prefs.GetInt("name", 42), 42);            // holds a text
  EXPECT_TRUE(prefs.HasKey("name"));

  // A later write of the other type replaces the value and its type.
  ASSERT_TRUE(prefs.SetString("coins", "many"));
  EXPECT_EQ(prefs.GetInt("coins", -1), -1);
  EXPECT_EQ(prefs.GetString("coins"), "many");
}

TEST_F(PrefsTest, SixtyFourBitValuesAreKeptAndClampedForIntReads) {
  Prefs prefs(path);
  // 2^40 has only zeros in its low 32 bits, so a plain cast to int would give 0. The expected
  // INT_MAX and INT_MIN can come only from clamping.
  const std::int64_t big = std::int64_t{1} << 40;
  ASSERT_TRUE(prefs.SetInt("big", big));
  ASSERT_TRUE(prefs.SetInt("small", -big));
  EXPECT_EQ(prefs.GetInt64("big"), big);
  EXPECT_EQ(prefs.GetInt("big"), INT_MAX);
  EXPECT_EQ(prefs.GetInt("small"), INT_MIN);
}

// --- persistence

TEST_F(PrefsTest, ValuesSurviveReopenExactly) {
  // Used as key and as value: it comes back unchanged only if both reach SQLite as data and not as
  // part of the statement.
  const std::string injection = "x'); DROP TABLE prefs; --";
  // The explicit length keeps the zero byte and the b behind it; without it the string would end
  // after a.
  const std::string with_nul("a\0b", 3);
  {
    // The inner scope closes this store, so the checks below read from the file and not from its
    // memory.
    Prefs prefs(path);
    ASSERT_TRUE(prefs.SetInt("gamegradenumber", 12));
    ASSERT_TRUE(prefs.SetInt("negative", -5));
    ASSERT_TRUE(prefs.SetString("playername", "Conceição ✓"));
    ASSERT_TRUE(prefs.SetString("empty", ""));
    ASSERT_TRUE(prefs.SetString(injection, injection));
    ASSERT_TRUE(prefs.SetString("nul", with_nul));
    ASSERT_TRUE(prefs.SetInt("gone", 1));
    ASSERT_TRUE(prefs.DeleteKey("gone"));
    ASSERT_TRUE(prefs.SetInt("overwritten", 1));
    ASSERT_TRUE(prefs.SetInt("overwritten", 2));
  }
  Prefs prefs(path);
  EXPECT_EQ(prefs.GetInt("gamegradenumber"), 12);
  EXPECT_EQ(prefs.GetInt("negative"), -5);
  EXPECT_EQ(prefs.GetString("playername"), "Conceição ✓");
  EXPECT_TRUE(prefs.HasKey("empty"));
  // A stored empty string is a value, so the default must not replace it.
  EXPECT_EQ(prefs.GetString("empty", "def"), "");
  EXPECT_EQ(prefs.GetString(injection), injection);
  EXPECT_EQ(prefs.GetString("nul"), with_nul);
  EXPECT_FALSE(prefs.HasKey("gone"));
  EXPECT_EQ(prefs.GetInt("overwritten"), 2);
  // Ten writes and a delete leave seven keys: gone was removed, and overwritten counts once.
  EXPECT_EQ(prefs.Entries().size(), 7u);
}

TEST_F(PrefsTest, DeleteAllEmptiesTheFile) {
  {
    Prefs prefs(path);
    ASSERT_TRUE(prefs.SetInt("a", 1));
    ASSERT_TRUE(prefs.SetString("b", "2"));
    ASSERT_TRUE(prefs.DeleteAll());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.SetInt("c", 3));
  }
  Prefs prefs(path);
  ASSERT_EQ(prefs.Entries().size(), 1u);
  EXPECT_EQ(prefs.GetInt("c"), 3);
}

TEST_F(PrefsTest, FileUsesWalAndSaveMovesTheLogIntoTheMainFile) {
  Prefs prefs(path);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(prefs.SetInt("k" + std::to_string(i), i));
  const auto logSize = fs::file_size(path + "-wal");
  ASSERT_GT(logSize, 0u);
  ASSERT_TRUE(prefs.Save());
  {
    // The main file alone holds everything, as after a power loss that took the log.
    TempDir other;
    // Only the main file is copied. A row that was still in the -wal file would be missing from
    // the count.
    fs::copy_file(path, other.File("alone.sqlite"));
    RawDb raw(other.File("alone.sqlite"));
    EXPECT_EQ(raw.Scalar("SELECT count(*) FROM prefs"), "50");
    EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = 'k49'"), "49");
  }
  // The log is written again from its start: it neither grows nor has to be grown again.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(prefs.SetInt("k" + std::to_string(i * 5 + 4), 50));
  EXPECT_EQ(fs::file_size(path + "-wal"), logSize);

  // k49 was set to 50 after Save (i = 9 gives 9 * 5 + 4 = 49), so this connection has to find the
  // new value in the log.
  RawDb raw(path);
  EXPECT_EQ(raw.Scalar("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Scalar("SELECT value FROM prefs WHERE key = 'k49'"), "50");
}

TEST_F(PrefsTest, WritingTheValueAKeyHoldsTouchesNothing) {
  Prefs prefs(path);
  ASSERT_TRUE(prefs.SetInt("coins", 5));
  ASSERT_TRUE(prefs.SetString("name", "Ana"));
  ASSERT_TRUE(prefs.SetString("digits", "5"));
  // The log's bytes are the evidence here: in WAL mode a commit appends to this file, so even a
  // rewrite of an equal value would show.
  const std::string log = wp::support::ReadFile(path + "-wal");
  int reported = 0;
  prefs.onCommitted = [&](std::string_view, bool) { ++reported; };
  const std::uint64_t commits = prefs.Commits();

  EXPECT_TRUE(prefs.SetInt("coins", 5));
  EXPECT_TRUE(prefs.SetString("name", "Ana"));
  {
    // A batch holding only unchanged writes must not count as a commit either.
    Prefs::Batch batch(&prefs);
    EXPECT_TRUE(prefs.SetInt("coins", 5));
    EXPECT_TRUE(prefs.SetString("digits", "5"));
  }
  EXPECT_EQ(prefs.Commits(), commits);
  EXPECT_EQ(reported, 0);
  EXPECT_TRUE(wp::support::ReadFile(path + "-wal") == log) << "an unchanged write reached the file";

  // The same digits as the other type, or a new value, are changes.
  EXPECT_TRUE(prefs.SetInt("digits", 5));
  EXPECT_TRUE(prefs.SetString("coins", "5"));
  EXPECT_TRUE(prefs.SetString("name", "Bea"));
  // Three writes outside a batch are three transactions, each reported once for its single key.
  EXPECT_EQ(prefs.Commits(), commits + 3);
  EXPECT_EQ(reported, 3);
  Prefs reopened(path);
  EXPECT_EQ(reopened.GetInt("digits", -1), 5);
  EXPECT_EQ(reopened.GetString("coins"), "5");
  EXPECT_EQ(reopened.GetString("name"), "Bea");
}

// Writes leave the main file alone (SQLite would checkpoint into it every 1000 pages, inside
// whatever write crossed the mark); Save checkpoints, and only a log grown to 4096 pages without
// a Save is checkpointed by a write. A long log is cut back once it starts over.
TEST_F(PrefsTest, OnlySaveOrAVeryLongLogCheckpoints) {
  Prefs prefs(path);
  ASSERT_TRUE(prefs.SetInt("coins", 0));
  ASSERT_TRUE(prefs.Save());
  // Taken right after Save, when the main file is up to date. Any later difference means that a
  // checkpoint ran.
  const std::string saved = wp::support::ReadFile(path);
  int value = 0;
  auto commit = [&](int count) {
    // The value grows with each write, because setting the same number again would commit nothing
    // and leave the log as it is.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(prefs.SetInt("coins", ++value));
  };

  commit(1500);  // one page each
  EXPECT_TRUE(wp::support::ReadFile(path) == saved) << "a write checkpointed";
  // Each commit adds one page of 4096 bytes plus a frame header, so 1500 commits take more than
  // 1500 * 4096 bytes.
  EXPECT_GT(fs::file_size(path + "-wal"), 1500u * 4096);
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(wp::support::ReadFile(path) == saved);
  EXPECT_EQ(RawDb(path).Scalar("SELECT value FROM prefs WHERE key = 'coins'"), "1500");
  // After a checkpoint the log starts over only with the next write, so one commit is needed
  // before its size can shrink.
  commit(1);
  EXPECT_LE(fs::file_size(path + "-wal"), 2u << 20);

  const std::string before = wp::support::ReadFile(path);
  // With the commit above the log holds 4001 pages, still below 4096. The next 200 take it past
  // the mark, so the main file has to change.
  commit(4000);
  EXPECT_TRUE(wp::support::ReadFile(path) == before);
  commit(200);
  EXPECT_FALSE(wp::support::ReadFile(path) == before) << "the log grows without bound";
  EXPECT_LE(fs::file_size(path + "-wal"), 2u << 20);
}

TEST_F(PrefsTest, DumpListsEveryKeyAsJson) {
  Prefs prefs(path);
  ASSERT_TRUE(prefs.SetInt("b", 2));
  ASSERT_TRUE(prefs.SetString("a", "x\"y"));
  ASSERT_TRUE(prefs.SetString("bad", std::string("\xff", 1)));
  // The keys come out sorted although b was written first. The quote is escaped, and the byte
  // 0xFF, which is not valid UTF-8, becomes the replacement character U+FFFD.
  EXPECT_EQ(prefs.ToJson(), "{\"a\":\"x\\\"y\",\"b\":2,\"bad\":\"\xEF\xBF\xBD\"}");
  const auto entries = prefs.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "a");
  // std::get throws if the entry holds the other type, so this checks the type along with the
  // number.
  EXPECT_EQ(std::get<std::int64_t>(entries[1].value), 2);
}

// --- damaged files

namespace {

// Pairs a name for the trace with a function that leaves a damaged file at the given path.
struct DamageCase {
  const char* name;
  void (*make)(const std::string& path);
};

void MakeGarbage(const std::string& path) { wp::support::WriteFile(path, std::string(3000, 'Z')); }

// The result is a sound database whose prefs table has other columns, so only a look at the schema
// can tell that it is unusable.
void MakeForeignSchema(const std::string& path) {
  RawDb raw(path);
  raw.Exec("CREATE TABLE prefs(id INTEGER PRIMARY KEY, other TEXT)");
}

void MakeBrokenPages(const std::string& path) {
  {
    RawDb raw(path);
    // Without WAL the rows go straight into the main file, and no log is left that could hide the
    // damage done below.
    raw.Exec("PRAGMA journal_mode=DELETE");
    raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID");
    // 2000 rows of 100 characters come to about 200,000 bytes, far more than the three pages that
    // the edit below touches.
    raw.Exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO prefs SELECT 'key' || i, printf('%.100c', 'v') FROM n");
  }
  // Keep the header page, scribble over the b-tree pages behind it.
  std::string bytes = wp::support::ReadFile(path);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Changes every seventh byte from 4104 up to 12288, that is in pages two and three. The first 8
  // bytes of page two stay, so it still begins like a b-tree page.
  for (size_t i = 4096 + 8; i < 3 * 4096; i += 7) bytes[i] = static_cast<char>(i * 31);
  wp::support::WriteFile(path, bytes);
}

void MakeGarbageWithLog(const std::string& path) {
  MakeGarbage(path);
  wp::support::WriteFile(path + "-wal", "old log");
}

}  // namespace

TEST_F(PrefsTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  const DamageCase cases[] = {
      {"not a database", MakeGarbage},
      {"foreign schema", MakeForeignSchema},
      {"damaged pages", MakeBrokenPages},
      {"not a database, with a log", MakeGarbageWithLog},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::string file = folder.File("prefs.sqlite");
    c.make(file);
    // Read before the store opens, since afterwards this path holds the fresh database.
    const std::string original = wp::support::ReadFile(file);
    const bool had_log = fs::exists(file + "-wal");

    LogCapture errors(wp::log::kError);
    Prefs prefs(file);
    ASSERT_TRUE(prefs.IsOpen());
    ASSERT_FALSE(prefs.MovedAsidePath().empty());
    EXPECT_TRUE(errors.Has("moved it to")) << (errors.lines.empty() ? "" : errors.lines[0].message);
    EXPECT_TRUE(wp::support::ReadFile(prefs.MovedAsidePath()) == original) << "the moved file was changed";
    if (had_log) {
      // SQLite finds a log by the database name plus -wal, so the log has to move under the
      // matching name to stay with its file.
      EXPECT_EQ(wp::support::ReadFile(prefs.MovedAsidePath() + "-wal"), "old log");
    }
    EXPECT_TRUE(prefs.Entries().empty());
    EXPECT_TRUE(prefs.SetInt("fresh", 1));

    // Opening again must find the new store healthy and not move it aside a second time.
    Prefs reopened(file);
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
  }
}

// A damaged page loses only the rows on it: every other row is read back into the fresh store,
// each with its own value.
TEST_F(PrefsTest, RowsOutsideADamagedPageAreSalvagedIntoTheFreshStore) {
  constexpr int kRows = 3000;
  // Adding 100000 gives all numbers six digits, so the text order of the keys equals their number
  // order and neighbouring rows share pages.
  auto key = [](int i) { return "key" + std::to_string(100000 + i); };
  {
    Prefs prefs(path);
    // Odd rows hold numbers and even rows texts, each made from its own index, so a value salvaged
    // under the wrong key shows up.
    for (int i = 0; i < kRows; ++i)
      ASSERT_TRUE(i % 2 ? prefs.SetInt(key(i), i) : prefs.SetString(key(i), "text " + std::to_string(i)));
    // Puts the rows into the main file, which is the one damaged below.
    ASSERT_TRUE(prefs.Save());
  }
  // Garble one page in the middle of the file (4096-byte pages).
  const auto size = fs::file_size(path);
  ASSERT_GT(size, 8u * 4096);
  {
    // Opening for reading and writing keeps the content; opening for writing alone would empty the
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Integer division rounds down to a page start: 20 pages give offset 10 * 4096, so exactly one
    // page is overwritten.
    file.seekp(static_cast<std::streamoff>((size / 4096 / 2) * 4096));
    const std::string garbage(4096, '\x5A');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  LogCapture logs;
  Prefs prefs(path);
  ASSERT_TRUE(prefs.IsOpen());
  ASSERT_FALSE(prefs.MovedAsidePath().empty());
  // More than 2400 of the 3000 rows must come back. Fewer than 3000 shows that the garbled page
  // did hold rows, so the test did not pass by missing them.
  EXPECT_GT(prefs.SalvagedRows(), kRows * 8 / 10);
  EXPECT_LT(prefs.SalvagedRows(), kRows);
  int found = 0;
  for (int i = 0; i < kRows; ++i) {
    if (!prefs.HasKey(key(i))) continue;
    ++found;
    if (i % 2) {
      EXPECT_EQ(prefs.GetInt(key(i)), i);
    } else {
      EXPECT_EQ(prefs.GetString(key(i)), "text " + std::to_string(i));
    }
  }
  // Equal counts mean that SalvagedRows neither leaves out a stored row nor counts one twice.
  EXPECT_EQ(found, prefs.SalvagedRows());
  EXPECT_TRUE(logs.Has("Recovered"));
  EXPECT_FALSE(fs::exists(path + ".salvage"));
  // The rows are in the file, not only in memory.
  Prefs reopened(path);
  EXPECT_TRUE(reopened.MovedAsidePath().empty());
  EXPECT_EQ(static_cast<int>(reopened.Entries().size()), prefs.SalvagedRows());
}

TEST_F(PrefsTest, AStoreLockedByAnotherProgramIsNeverMovedAside) {
  {
    Prefs prefs(path);
    ASSERT_TRUE(prefs.SetInt("coins", 10));
  }
  RawDb holder(path);
  // In WAL mode a write transaction alone still lets others read. The exclusive locking mode shuts
  // readers out too, so the store cannot even be opened.
  ASSERT_EQ(holder.Exec("PRAGMA locking_mode=EXCLUSIVE"), SQLITE_OK);
  ASSERT_EQ(holder.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

  LogCapture errors(wp::log::kError);
  Prefs prefs(path);
  EXPECT_FALSE(prefs.IsOpen());
  EXPECT_TRUE(prefs.MovedAsidePath().empty());
  EXPECT_TRUE(MovedAsideFiles(dir.Path()).empty());
  EXPECT_FALSE(errors.lines.empty());
  EXPECT_FALSE(prefs.SetInt("coins", 11));
  // The file holds 10, but a store that is not open answers with the default.
  EXPECT_EQ(prefs.GetInt("coins", -1), -1);
}

TEST_F(PrefsTest, UnusableFolderGivesAClosedStoreThatRefusesWrites) {
  // A regular file stands where the folder should be, so creating the store fails even for root,
  // whom missing permissions would not stop.
  wp::support::WriteFile(dir.Path() / "file", "x");
  LogCapture errors(wp::log::kError);
  Prefs prefs((dir.Path() / "file" / "prefs.sqlite").string());
  EXPECT_FALSE(prefs.IsOpen());
  EXPECT_FALSE(prefs.SetInt("a", 1));
  EXPECT_FALSE(prefs.SetString("a", "1"));
  EXPECT_FALSE(prefs.Save());
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_FALSE(errors.lines.empty());
}

// --- failed writes

TEST_F(PrefsTest, FailedWritesReportFailureAndKeepMemoryAsOnDisk) {
  Prefs prefs(path);
  ASSERT_TRUE(prefs.SetInt("coins", 100));
  ASSERT_TRUE(prefs.SetString("name", "Ana"));

  {
    // Another connection holding the write lock makes every write fail.
    RawDb holder(path);
    // Takes the write lock at once but still allows readers, so the store stays open and only its
    // writes fail.
    ASSERT_EQ(holder.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture errors(wp::log::kError);

    EXPECT_FALSE(prefs.SetInt("coins", 200));
    EXPECT_FALSE(prefs.SetString("name", "Bea"));
    EXPECT_FALSE(prefs.SetInt("new", 1));
    EXPECT_FALSE(prefs.DeleteKey("coins"));
    EXPECT_FALSE(prefs.DeleteAll());
    // One error for each of the five refused calls.
    EXPECT_EQ(errors.lines.size(), 5u);

    // Memory must not run ahead of the file: a refused 200 that could still be read would vanish
    // at the next start.
    EXPECT_EQ(prefs.GetInt("coins"), 100);
    EXPECT_EQ(prefs.GetString("name"), "Ana");
    EXPECT_FALSE(prefs.HasKey("new"));
    ASSERT_EQ(holder.Exec("ROLLBACK"), SQLITE_OK);
  }

  EXPECT_TRUE(prefs.SetInt("coins", 300));
  Prefs reopened(dir.File("prefs.sqlite"));
  EXPECT_EQ(reopened.GetInt("coins"), 300);
  EXPECT_EQ(reopened.GetString("name"), "Ana");
  EXPECT_FALSE(reopened.HasKey("new"));
}

TEST_F(PrefsTest, ABatchIsOneTransactionCommittedWhenTheOutermostEnds) {
  Prefs prefs(path);
  ASSERT_TRUE(prefs.SetInt("coins", 1));
  ASSERT_TRUE(prefs.SetInt("old", 1));
  const std::uint64_t commits = prefs.Commits();
  RawDb other(path);
  // Reads through the second connection, which sees committed data only, while prefs itself
  // already answers with the pending values.
  auto onDisk = [&](const char* key) {
    return other.Scalar((std::string("SELECT value FROM prefs WHERE key = '") + key + "'").c_str());
  };
  {
    Prefs::Batch outer(&prefs);
    {
      Prefs::Batch inner(&prefs);
      EXPECT_TRUE(prefs.SetInt("coins", 2));
      EXPECT_TRUE(prefs.SetString("name", "Ana"));
    }
    EXPECT_TRUE(prefs.DeleteKey("old"));
    // Reads see the writes at once; the file only once the outermost batch ends.
    EXPECT_EQ(prefs.GetInt("coins"), 2);
    EXPECT_FALSE(prefs.HasKey("old"));
    // The inner batch has ended by now, so the old value on disk shows that only the outermost one
    // commits.
    EXPECT_EQ(onDisk("coins"), "1");
    EXPECT_EQ(onDisk("old"), "1");
  }
  EXPECT_EQ(onDisk("coins"), "2");
  EXPECT_EQ(onDisk("name"), "Ana");
  EXPECT_EQ(other.Scalar("SELECT count(*) FROM prefs WHERE key = 'old'"), "0");
  // Two sets and a delete across both batches make a single commit.
  EXPECT_EQ(prefs.Commits(), commits + 1);

  {
    // Save inside a batch puts what it wrote on disk first; the batch goes on afterwards.
    Prefs::Batch batch(&prefs);
    EXPECT_TRUE(prefs.SetInt("coins", 3));
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(onDisk("coins"), "3");
    EXPECT_TRUE(prefs.SetInt("coins", 4));
  }
  EXPECT_EQ(onDisk("coins"), "4");
  Prefs::Batch none(nullptr);  // no store: nothing happens
}

TEST_F(PrefsTest, ABatchThatCannotStartFailsItsWritesAndKeepsMemoryAsOnDisk) {
  Prefs prefs(path);
  ASSERT_TRUE(prefs.SetInt("coins", 100));
  {
    RawDb holder(path);
    ASSERT_EQ(holder.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture errors(wp::log::kError);
    {
      Prefs::Batch batch(&prefs);
      EXPECT_FALSE(prefs.SetInt("coins", 200));
      EXPECT_FALSE(prefs.SetInt("new", 1));
    }
    EXPECT_FALSE(errors.lines.empty());
    EXPECT_EQ(prefs.GetInt("coins"), 100);
    EXPECT_FALSE(prefs.HasKey("new"));
    ASSERT_EQ(holder.Exec("ROLLBACK"), SQLITE_OK);
  }
  {
    // The failed batch must leave nothing behind that blocks the next one once the lock is gone.
    Prefs::Batch batch(&prefs);
    EXPECT_TRUE(prefs.SetInt("coins", 300));
  }
  Prefs reopened(path);
  EXPECT_EQ(reopened.GetInt("coins"), 300);
  EXPECT_FALSE(reopened.HasKey("new"));
}

// --- crash safety

namespace {

// One reported write: kind 0 = int key "r<round>/i<index>", 1 = text key "r<round>/s<index>",
// 2 = the shared counter "counter", 3 = a batch that wrote "r<round>/b0".."b3" (reported once the
// batch ended).
struct Report {
  std::uint32_t kind;
  std::uint32_t index;
  std::int64_t value;
};
// The struct crosses the pipe as raw bytes. 4 + 4 + 8 leaves no padding, and the reader cuts the
// stream into pieces of this size.
static_assert(sizeof(Report) == 16);

// Round 7 gives "r7/i5" for kind 0 with index 5. Kind 3 gives only the prefix "r7/b", to which the
// final check adds the 0 of the first batch key.
std::string ReportKey(int round, const Report& r) {
  if (r.kind == 2) return "counter";
  if (r.kind == 3) return "r" + std::to_string(round) + "/b";
  return "r" + std::to_string(round) + (r.kind == 0 ? "/i" : "/s") + std::to_string(r.index);
}

constexpr int kBatchKeys = 4;
std::string BatchKey(int round, int b) { return "r" + std::to_string(round) + "/b" + std::to_string(b); }

// Runs in the forked child and loops until the signal comes. A write is reported only after Prefs
// has confirmed it, so each report is a promise that the value is on disk.
[[noreturn]] void WriteUntilKilled(const std::string& path, int round, int fd) {
  // Has the kernel kill the child if the parent dies first, as nothing else would end the loop.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  wp::log::SetConsole(false);
  Prefs prefs(path);
  auto report = [fd](Report r) {
    // _exit leaves without running the exit handlers copied from the test process. The parent then
    // sees a normal exit instead of a signal and fails the round.
    if (write(fd, &r, sizeof r) != sizeof r) _exit(3);
  };
  for (std::int64_t i = 0;; ++i) {
    // Keys repeat after 32 steps while i keeps growing, so a later write to a key always holds a
    // larger value.
    const auto index = static_cast<std::uint32_t>(i % 32);
    if (prefs.SetInt("r" + std::to_string(round) + "/i" + std::to_string(index), i)) report({0, index, i});
    if (i % 4 == 0) {
      const auto text_index = index % 8;
      if (prefs.SetString("r" + std::to_string(round) + "/s" + std::to_string(text_index), std::to_string(i)))
        report({1, text_index, i});
    }
    // Round 3 with i = 5 gives 3000000005. Any later round therefore starts above what earlier
    // rounds reached, and the final check can compare across rounds.
    const std::int64_t counter = std::int64_t{round} * 1'000'000'000 + i;
    if (prefs.SetInt("counter", counter)) report({2, 0, counter});
    if (i % 3 == 0) {
      bool ok = true;
      {
        Prefs::Batch batch(&prefs);
        // SetInt stands before && ok so that all four writes are tried even after one has failed.
        for (int b = 0; b < kBatchKeys; ++b) ok = prefs.SetInt(BatchKey(round, b), i) && ok;
      }
      // Reported outside the inner scope, because the batch commits only when its object is
      // destroyed.
      if (ok) report({3, 0, i});
    }
  }
}

}  // namespace

TEST_F(PrefsTest, EveryReportedWriteSurvivesSigkillAtRandomMoments) {
  // The fixed seed repeats the same delays on every run, though where in a write the kill lands
  // still varies.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delay_ms(1, 40);
  std::map<std::string, Report> last;  // the newest reported write per key
  size_t reported = 0;

  for (int round = 0; round < 50; ++round) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // The parent opens its own Prefs only after the last round, since an SQLite connection must
    // not be carried across a fork.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteUntilKilled(path, round, fds[1]);
    }
    // While the parent held a write end, the pipe would never report its end after the child's
    // death.
    close(fds[1]);

    std::string bytes;
    char buffer[4096];
    // Returns false on timeout, at the end of the pipe and on error; otherwise it appends what was
    // there.
    auto read_some = [&](int timeout_ms) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, timeout_ms) <= 0) return false;
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) return false;
      bytes.append(buffer, static_cast<size_t>(n));
      return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms(rng));
    // Reading while waiting keeps the pipe from filling up, which would block the writer and leave
    // the kill no write to interrupt.
    while (std::chrono::steady_clock::now() < deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      read_some(static_cast<int>(std::max<long>(left.count(), 0)));
    }
    kill(pid, SIGKILL);
    // Reports sent before the kill are still in the pipe, so it is drained to its end. Dropping
    // them would weaken the check.
    while (read_some(1000)) {
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with status " << status;
    ASSERT_EQ(bytes.size() % sizeof(Report), 0u);

    for (size_t at = 0; at < bytes.size(); at += sizeof(Report)) {
      Report r;
      std::memcpy(&r, bytes.data() + at, sizeof r);
      // Reports arrive in the order they were written, so the last one per key is the newest.
      last[ReportKey(round, r)] = r;
      ++reported;
    }
  }
  ASSERT_GT(reported, 100u) << "the writers hardly wrote anything; the test proves little";
  RecordProperty("reported_writes", static_cast<int>(reported));

  Prefs prefs(path);
  ASSERT_TRUE(prefs.IsOpen());
  EXPECT_TRUE(prefs.MovedAsidePath().empty());
  size_t checked = 0;
  for (const auto& [key, r] : last) {
    // A later write may have landed unreported just before the kill; never an older one.
    if (r.kind == 1) {
      // Written values start at 0, so the default of -1 makes a lost key fail the comparison.
      const std::string stored = prefs.GetString(key, "-1");
      EXPECT_GE(std::stoll(stored), r.value) << key;
    } else if (r.kind == 3) {
      EXPECT_GE(prefs.GetInt64(key + "0", -1), r.value) << key;
    } else {
      EXPECT_GE(prefs.GetInt64(key, -1), r.value) << key;
    }
    ++checked;
  }
  EXPECT_EQ(checked, last.size());
  // A batch cut by the kill left none of its writes: its keys always agree.
  for (int round = 0; round < 50; ++round) {
    // If no batch of a round reached the disk, all four keys read as -1 and still agree.
    const std::int64_t first = prefs.GetInt64(BatchKey(round, 0), -1);
    for (int b = 1; b < kBatchKeys; ++b) EXPECT_EQ(prefs.GetInt64(BatchKey(round, b), -1), first) << BatchKey(round, b);
  }
  RawDb raw(path);
  EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
}
