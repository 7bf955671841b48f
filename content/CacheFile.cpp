/*
 * Writes a cache file under a temporary name and moves it into place once it is complete. Create
 * walks down from the root one folder at a time, holding an open descriptor, and opens the
 * temporary file there; Write appends and feeds the MD5 digest; Commit syncs, closes and renames.
 * A failed write blocks everything after it, and the destructor clears away whatever was not
 * committed.
 */
#include "content/CacheFile.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace wp {

// Ties the OpenSSL context to the life of the CacheFile. The allocation can fail and leave null,
// which Create checks before use; freeing null does nothing.
struct CacheFile::Digest {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  ~Digest() { EVP_MD_CTX_free(context); }
};

namespace {

std::vector<std::string_view> Split(std::string_view relative) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The test is <= so that a trailing slash yields a last empty part: "a/" gives "a" and "", and
  // an empty path gives one empty part. Create refuses such parts. The views point into the
  // caller's text.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    parts.push_back(relative.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

}  // namespace

std::unique_ptr<CacheFile> CacheFile::Create(const std::string& root, std::string_view relative, const char* logTag) {
  const std::string path = root + "/" + std::string(relative);
  auto fail = [&](std::string_view what, int error) {
    log::Error(logTag, "Could not write {}: {}{}{}", path, what, error ? ": " : "", error ? std::strerror(error) : "");
    return nullptr;
  };
  const std::vector<std::string_view> parts = Split(relative);
  for (std::string_view part : parts)
    if (part.empty() || part == "." || part == "..") return fail("the path has an empty, \".\" or \"..\" part", 0);

  // From here on each early return destroys this half-built object, and its destructor closes and
  // removes what was opened so far.
  std::unique_ptr<CacheFile> file(new CacheFile());
  file->path_ = path;
  file->tag_ = logTag;
  // The root is the game's own folder; below it nothing may be a link.
  file->dir_ = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (file->dir_ < 0) return fail("the cache folder cannot be opened", errno);
  // The last part is the file name, so "a/b/c.bin" makes two steps, a and b.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string part(parts[i]);
    if (::mkdirat(file->dir_, part.c_str(), 0755) != 0 && errno != EEXIST)
      return fail("cannot create the folder " + part, errno);
    // Opened relative to the folder already held, one name at a time, because O_NOFOLLOW guards
    // only the last name of a path.
    const int next = ::openat(file->dir_, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return fail("\"" + part + "\" is not a plain folder", errno == ELOOP ? 0 : errno);
    ::close(file->dir_);
    // dir_ now owns the deeper folder; its predecessor was closed just before, so a single
    // descriptor is held at a time.
    file->dir_ = next;
  }
  file->name_ = std::string(parts.back());
  file->temporary_ = file->name_ + ".download";
  // Whatever is at the temporary name (a leftover, or a planted link) goes; a folder there fails.
  if (::unlinkat(file->dir_, file->temporary_.c_str(), 0) != 0 && errno != ENOENT)
    return fail("cannot remove the old " + file->temporary_, errno);
  file->fd_ =
      ::openat(file->dir_, file->temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (file->fd_ < 0) return fail("cannot create " + file->temporary_, errno);
  file->digest_ = std::make_unique<Digest>();
  if (!file->digest_->context || EVP_DigestInit_ex(file->digest_->context, EVP_md5(), nullptr) != 1)
    return fail("no MD5 digest is available", 0);
  return file;
}

CacheFile::~CacheFile() {
  // The tests matter for an object Create gave up on: dir_ is -1 if the root did not open, and
  // temporary_ is empty if a folder on the way failed.
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && dir_ >= 0 && !temporary_.empty()) ::unlinkat(dir_, temporary_.c_str(), 0);
  if (dir_ >= 0) ::close(dir_);
}

bool CacheFile::Write(std::string_view bytes) {
  if (failed_ || fd_ < 0) return false;
  // write may take only part of the data: if 4,096 of 10,000 bytes are taken, the next call starts
  // at byte 4,096. An interrupted call is simply repeated.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      log::Error(tag_, "Could not write {}: {}", path_, std::strerror(errno));
      failed_ = true;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Reached only when the whole piece is written, so digest and size cover the same bytes.
  EVP_DigestUpdate(digest_->context, bytes.data(), bytes.size());
  size_ += bytes.size();
  return true;
}

std::string CacheFile::Md5Hex() const {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Finishing a digest ends its context, so a copy is finished instead and more Writes may follow.
  // An empty string means that a digest step failed.
  EVP_MD_CTX* copy = EVP_MD_CTX_new();
  std::string hex;
  if (copy && EVP_MD_CTX_copy_ex(copy, digest_->context) == 1 && EVP_DigestFinal_ex(copy, md, &length) == 1) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (unsigned int i = 0; i < length; ++i) {
      hex += kDigits[md[i] >> 4];
      hex += kDigits[md[i] & 15];
    }
  }
  EVP_MD_CTX_free(copy);
  return hex;
}

bool CacheFile::Commit() {
  if (failed_ || fd_ < 0 || committed_) return false;
  // The data is synced before the rename, so the final name does not appear ahead of its content.
  // fd_ is cleared even after a failed close, or the destructor would close that number again.
  const bool synced = ::fsync(fd_) == 0;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed || ::renameat(dir_, temporary_.c_str(), dir_, name_.c_str()) != 0) {
    log::Error(tag_, "Could not write the cache file {}: {}", path_, std::strerror(errno));
    failed_ = true;
    return false;
  }
  committed_ = true;
  ::fsync(dir_);
  return true;
}

bool WriteCacheFile(const std::string& root, std::string_view relative, std::string_view bytes, const char* logTag) {
  std::unique_ptr<CacheFile> file = CacheFile::Create(root, relative, logTag);
  return file && file->Write(bytes) && file->Commit();
}

}  // namespace wp
