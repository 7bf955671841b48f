/*
 * Computes MD5 digests as lowercase hex and codes the XOR container: one offset byte, then the
 * content XORed with a 256-byte key read from that offset on. XOR undoes itself, so XORApply
 * serves both directions. The container functions for files hold the whole file in memory, while
 * the file digest reads it in blocks. Errors come back as nullopt or false, except that the two
 * MD5 functions returning a plain string hand back their input text or path.
 */
#include "frame/UtilityEncryption.h"

#include "engine/Log.h"

#include <wp/SecretKey.h>

#include <openssl/err.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

namespace wp::Utility::Encryption {
namespace {

constexpr std::string_view kTag = "Encryption";

// Takes the oldest queued error and clears the rest, so a later failure is not explained by a
// stale entry.
std::string OpenSslReason() {
  unsigned long code = ERR_get_error();
  if (code == 0) return "unknown OpenSSL error";
  char buffer[256];
  ERR_error_string_n(code, buffer, sizeof buffer);
  ERR_clear_error();
  return buffer;
}

std::string ToHex(const unsigned char* digest, unsigned int size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(size * 2, '0');
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: byte 0x3A becomes "3a".
    hex[2 * i] = kDigits[digest[i] >> 4];
    hex[2 * i + 1] = kDigits[digest[i] & 0xF];
  }
  return hex;
}

// unique_ptr skips the deleter for null, so a failed fopen needs no special care. The fclose
// result is dropped here, which is why the writing code closes its file by hand.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct MdCtxFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Draws 0 to 254, both included; decoding accepts 255 as well. Each thread has its own engine, so
// no lock is needed.
std::uint8_t RandomOffset() {
  thread_local std::mt19937 engine{std::random_device{}()};
  return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 254)(engine));
}

std::string ErrnoText(int error) { return std::generic_category().message(error); }

}  // namespace

const std::array<std::uint8_t, 256>& SecretKey() { return generated::kSecretKey; }

// --- digests

std::string MD5EncryptString(std::string_view str) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(str.data(), str.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    log::Error(kTag, "StringToMD5 failed reason is {0}", OpenSslReason());
    return std::string(str);
  }
  return ToHex(digest, size);
}

std::optional<std::string> TryMD5EncryptFile(const std::filesystem::path& filePath) {
  auto fail = [&](const std::string& reason) -> std::optional<std::string> {
    log::Error(kTag, "FileToMD5 failed reason is {0}", reason);
    return std::nullopt;
  };
  File file(std::fopen(filePath.c_str(), "rb"));
  if (!file) return fail(filePath.string() + ": " + ErrnoText(errno));
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return fail(OpenSslReason());
  std::vector<unsigned char> buffer(64 * 1024);
  for (;;) {
    std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (got > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), got) != 1) return fail(OpenSslReason());
    // A short read means end of file or an error, and ferror tells which. A file of exactly 128
    // KiB takes three reads: two full ones and an empty one that ends the loop.
    if (got < buffer.size()) {
      if (std::ferror(file.get())) return fail(filePath.string() + ": " + ErrnoText(errno));
      break;
    }
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) return fail(OpenSslReason());
  return ToHex(digest, size);
}

std::string MD5EncryptFile(const std::filesystem::path& filePath) {
  auto digest = TryMD5EncryptFile(filePath);
  return digest ? *digest : filePath.string();
}

// --- XOR container

void XORApply(const std::uint8_t* in, std::uint8_t* out, std::size_t n, std::uint8_t offset) {
  // The key repeats every 256 bytes: rotate it once, then code whole periods with a fixed
  // inner loop the compiler vectorises, with no per-byte index arithmetic.
  const auto& key = generated::kSecretKey;
  alignas(64) std::uint8_t period[256];
  // The mask wraps the index: with offset 250, period[5] is key[255] and period[6] is key[0].
  for (int j = 0; j < 256; ++j) period[j] = key[(offset + j) & 0xFF];
  std::size_t i = 0;
  // The other branch promises the compiler that source and target do not overlap, which would be
  // false in place. The buffers must therefore be identical or fully separate.
  if (in == out) {
    for (; i + 256 <= n; i += 256) {
      std::uint8_t* block = out + i;
      for (int j = 0; j < 256; ++j) block[j] ^= period[j];
    }
  } else {
    for (; i + 256 <= n; i += 256) {
      const std::uint8_t* __restrict src = in + i;
      std::uint8_t* __restrict dst = out + i;
      for (int j = 0; j < 256; ++j) dst[j] = src[j] ^ period[j];
    }
  }
  // i is a multiple of 256 here, so the period restarts at 0. For n = 600 the blocks cover 512
  // bytes and this loop the last 88.
  for (std::size_t j = 0; i < n; ++i, ++j) out[i] = in[i] ^ period[j];
}

Bytes XOREncryptToByteArray(std::span<const std::uint8_t> content, std::uint8_t offset) {
  Bytes container(content.size() + 1);
  container[0] = offset;
  XORApply(content.data(), container.data() + 1, content.size(), offset);
  return container;
}

Bytes XOREncryptToByteArray(std::span<const std::uint8_t> content) {
  return XOREncryptToByteArray(content, RandomOffset());
}

Bytes XORDecryptToByteArray(std::span<const std::uint8_t> content) {
  // Empty content encodes to a lone offset byte, so that decodes to empty again; zero bytes of
  // input give the same result.
  if (content.size() < 2) return {};
  Bytes plain(content.size() - 1);
  XORApply(content.data() + 1, plain.data(), plain.size(), content[0]);
  return plain;
}

std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    // A missing file yields nullopt without a log line; other open errors are logged.
    if (errno != ENOENT) log::Error(kTag, "Cannot open {0}: {1}", path.string(), ErrnoText(errno));
    return std::nullopt;
  }
  Bytes bytes;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  // The size only saves reallocations. The read loop decides the length, so a failed size query
  // does no harm.
  if (!ec) bytes.reserve(static_cast<std::size_t>(size));
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (got < sizeof buffer) {
      if (std::ferror(file.get())) {
        log::Error(kTag, "Cannot read {0}: {1}", path.string(), ErrnoText(errno));
        return std::nullopt;
      }
      break;
    }
  }
  return bytes;
}

std::optional<Bytes> XOREncryptFileToByteArray(const std::filesystem::path& filePath) {
  auto plain = ReadFileBytes(filePath);
  if (!plain) return std::nullopt;
  return XOREncryptToByteArray(*plain);
}

std::optional<Bytes> XORDecryptFileToByteArray(const std::filesystem::path& filePath) {
  auto container = ReadFileBytes(filePath);
  if (!container) return std::nullopt;
  if (container->size() < 2) return Bytes{};
  // Decode in place, then drop the offset byte.
  std::uint8_t offset = (*container)[0];
  // Both pointers skip the offset byte, so the first content byte meets key[offset], just as when
  // it was encoded.
  XORApply(container->data() + 1, container->data() + 1, container->size() - 1, offset);
  container->erase(container->begin());
  return container;
}

bool XOREncryptFileToFile(const std::filesystem::path& srcFile, const std::filesystem::path& destFile) {
  auto container = XOREncryptFileToByteArray(srcFile);
  if (!container) return false;
  // Write beside the destination and rename, so a reader never sees half a file.
  std::filesystem::path temp = destFile;
  // Appended to the full name, so "a.bin" becomes "a.bin.part" in the same directory. Two calls
  // for one destination must not overlap, since they would share this file.
  temp += ".part";
  {
    File out(std::fopen(temp.c_str(), "wb"));
    if (!out) {
      log::Error(kTag, "Cannot write {0}: {1}", temp.string(), ErrnoText(errno));
      return false;
    }
    bool ok = std::fwrite(container->data(), 1, container->size(), out.get()) == container->size();
    // Buffered data may fail only at flush or close, so both results count. Keeping ok on the
    // right makes each call run even after an earlier failure.
    ok = std::fflush(out.get()) == 0 && ok;
    int error = errno;
    // release() gives up ownership first, so the deleter does not close the file a second time.
    // The file is closed before the rename below.
    ok = std::fclose(out.release()) == 0 && ok;
    if (!ok) {
      log::Error(kTag, "Cannot write {0}: {1}", temp.string(), ErrnoText(error));
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, destFile, ec);
  if (ec) {
    log::Error(kTag, "Cannot replace {0}: {1}", destFile.string(), ec.message());
    // Leaves no temporary file behind when the rename fails.
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace wp::Utility::Encryption
