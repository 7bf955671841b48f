/*
 * Writes and reads line-based record files, and replaces whole files so that a crash cannot leave
 * them half-written. A reporting layer opens its LineFile through OpenInDataFolder and then
 * appends text, usually made with DumpJson. Append tracks the size and whether a partial line was
 * left behind, and ReadAll skips such fragments when the records are read back. ReplaceFileDurably
 * takes a separate path over raw descriptors, since it must control when data reaches the disk.
 */
#include "services/JsonLines.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

namespace wp::jsonlines {

namespace {
constexpr std::string_view kTag = "JsonLines";
}

std::string DumpJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<nlohmann::json> ReadAll(const std::string& path) {
  std::vector<nlohmann::json> records;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // no line break after it: not a complete line
    // With exceptions off, a bad line comes back as a discarded value, so one damaged record does
    // not stop the rest from being read.
    auto record = nlohmann::json::parse(line, nullptr, false);
    if (!record.is_discarded()) records.push_back(std::move(record));
  }
  return records;
}

std::string RandomUuid() {
  static std::mutex mutex;
  static std::mt19937_64 engine{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  std::uint64_t high, low;
  {
    // All threads share one engine, so both halves are drawn under the lock.
    std::lock_guard lock(mutex);
    high = engine();
    low = engine();
  }
  high = (high & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
  low = (low & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;    // RFC 4122 variant
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xffff, high & 0xffff, low >> 48,
                     low & 0xffffffffffffULL);
}

WallTime NowText(bool utc) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm parts{};
  if (utc) {
    gmtime_r(&seconds, &parts);
  } else {
    localtime_r(&seconds, &parts);
  }
  WallTime out;
  out.text = fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}.{:03d}", parts.tm_year + 1900, parts.tm_mon + 1,
                         parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(millis));
  // tm_gmtoff is in seconds east of UTC; the result is a double because some zones are not whole
  // hours: 19800 s gives 5.5.
  out.zoneOffsetHours = utc ? 0.0 : static_cast<double>(parts.tm_gmtoff) / 3600.0;
  return out;
}

// --- LineFile

bool LineFile::Open(const std::string& path) {
  Close();
  m_path = path;
  std::error_code ec;
  const auto folder = std::filesystem::path(path).parent_path();
  // The error code is not examined here, because a folder that could not be made shows up as a
  // failed fopen.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // Append mode puts every write at the end of the file; the plus allows the last byte to be read
  // back below.
  m_file = std::fopen(path.c_str(), "ab+");
  if (!m_file) {
    log::Error(kTag, "Could not open {} for appending; records are not kept", path);
    return false;
  }
  std::fseek(m_file, 0, SEEK_END);
  const long size = std::ftell(m_file);
  m_size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
  if (m_size > 0) {
    std::fseek(m_file, -1, SEEK_END);
    const int last = std::fgetc(m_file);
    // C requires a repositioning call between reading a stream and writing to it, so this seek
    // must stay before fputc.
    std::fseek(m_file, 0, SEEK_END);
    if (last != '\n' && std::fputc('\n', m_file) != EOF && std::fflush(m_file) == 0) {
      log::Warn(kTag, "{} ended inside a record (cut short earlier); that record is skipped", path);
      ++m_size;
    }
  }
  return true;
}

void LineFile::Close() {
  // The pointer is nulled afterwards, so a second Close, or the destructor after one, does
  // nothing.
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

bool LineFile::Append(const std::string& line) {
  if (!m_file) return false;
  std::string text;
  text.reserve(line.size() + 2);
  if (m_broken) text += '\n';  // ends a record a failed write left half-written
  text += line;
  text += '\n';
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), m_file);
  const bool flushed = std::fflush(m_file) == 0;
  if (written != text.size() || !flushed) {
    std::clearerr(m_file);
    std::fseek(m_file, 0, SEEK_END);
    const long size = std::ftell(m_file);
    // Compares the real size with the counted one to see whether part of the record got through.
    // With 100 bytes counted and 115 found, 15 stray bytes remain: the count becomes 115, and the
    // next Append starts with a line break so its record stands on its own line.
    if (size >= 0 && static_cast<std::uint64_t>(size) != m_size) {
      m_size = static_cast<std::uint64_t>(size);
      m_broken = true;
    }
    log::Error(kTag, "Could not write a record to {}", m_path);
    return false;
  }
  m_size += text.size();
  m_broken = false;
  return true;
}

bool LineFile::Sync() {
  if (!m_file) return false;
  // fflush moves the data from the stdio buffer to the system and fsync from there to the disk, so
  // the order matters.
  return std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
}

std::uint64_t LineFile::Identity() const {
  struct stat info {};
  if (!m_file || fstat(fileno(m_file), &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.st_ino);
}

bool WriteAll(int fd, std::string_view data) {
  for (std::size_t done = 0; done < data.size();) {
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReplaceFileDurably(const std::string& path, std::string_view text, std::string* error) {
  return ReplaceFileDurably(
      path, [text](int fd) { return WriteAll(fd, text); }, error);
}

bool ReplaceFileDurably(const std::string& path, const std::function<bool(int fd)>& fill, std::string* error) {
  // Kept next to the target so that the rename stays within one file system, where it is atomic.
  const std::string part = path + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The content must be on the disk before the rename; otherwise a power loss could leave the new
  // name pointing at incomplete data.
  bool ok = fd >= 0 && fill(fd) && ::fsync(fd) == 0;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) {
    if (error) *error = "could not write " + part + ": " + std::strerror(errno);
    std::remove(part.c_str());
    return false;
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    if (error) *error = "could not replace " + path + ": " + std::strerror(errno);
    std::remove(part.c_str());
    return false;
  }
  // Makes the rename itself durable. SyncFolder reports nothing, so a failure there does not
  // change the result.
  SyncFolder(std::filesystem::path(path).parent_path().string());
  return true;
}

void SyncFolder(const std::string& folder) {
  // A bare file name has an empty parent path, which stands for the current directory.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string OpenInDataFolder(LineFile& file, std::string folder, std::string_view name, std::string_view tag) {
  if (folder.empty() && Engine().platform) folder = Engine().platform->PersistentDataPath();
  if (folder.empty()) {
    log::Error(tag, "Start refused: no persistent data folder to write {} to", name);
    return {};
  }
  if (!file.Open((std::filesystem::path(folder) / name).string())) return {};
  return folder;
}

}  // namespace wp::jsonlines
