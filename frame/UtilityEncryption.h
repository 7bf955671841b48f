#pragma once
// Utility::Encryption — MD5 digests and the XOR container every content package is stored in:
// one offset byte r, then payload byte i coded as plain[i] ^ SecretKey[(r + i) mod 256].
// The XOR coding only keeps content from being read casually; it is not protection.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wp::Utility::Encryption {

using Bytes = std::vector<std::uint8_t>;

// The 256-byte content key, shared with wordpoll-pack (config/secret-key.hex).
const std::array<std::uint8_t, 256>& SecretKey();

// --- digests
// MD5 of the text's bytes as 32 lower-case hex digits; on failure logs and returns str.
std::string MD5EncryptString(std::string_view str);
// MD5 of the file's bytes as 32 lower-case hex digits; on failure (missing or unreadable file)
// logs and returns filePath.
std::string MD5EncryptFile(const std::filesystem::path& filePath);
// The same digest, or nullopt (with the error line) when the file cannot be read.
std::optional<std::string> TryMD5EncryptFile(const std::filesystem::path& filePath);

// --- XOR container
// Builds a container (n + 1 bytes) with a random offset in 0..254.
Bytes XOREncryptToByteArray(std::span<const std::uint8_t> content);
// Builds a container with the given offset (reproducible output, tests).
Bytes XOREncryptToByteArray(std::span<const std::uint8_t> content, std::uint8_t offset);
// The payload of a container; a container of 0 or 1 bytes gives an empty array.
Bytes XORDecryptToByteArray(std::span<const std::uint8_t> content);
// The same on a file's contents; nullopt when the file is missing or unreadable.
std::optional<Bytes> XOREncryptFileToByteArray(const std::filesystem::path& filePath);
std::optional<Bytes> XORDecryptFileToByteArray(const std::filesystem::path& filePath);
// Writes the container of srcFile to destFile (replacing it whole, never half-written);
// false when srcFile is missing or destFile cannot be written.
bool XOREncryptFileToFile(const std::filesystem::path& srcFile, const std::filesystem::path& destFile);

// Codes n bytes: out[i] = in[i] ^ SecretKey[(offset + i) mod 256]. in and out are either the
// same buffer or do not overlap.
void XORApply(const std::uint8_t* in, std::uint8_t* out, std::size_t n, std::uint8_t offset);

// Reads a whole file; nullopt when missing (silently) or unreadable (with an error line).
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path);

}  // namespace wp::Utility::Encryption
