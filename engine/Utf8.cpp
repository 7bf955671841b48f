/*
 * Splits UTF-8 text into characters and builds it from code points. CharSize makes the one
 * decision on where a character ends; Length, Chars, Prefix and PopBack all step forward by its
 * result, so they agree on the boundaries even in broken text.
 */
#include "engine/Utf8.h"

namespace wp::utf8 {

// Needs i < text.size(). The result is at least 1 and never reaches past the end, which is what
// lets the callers' loops finish.
std::size_t CharSize(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // 0xC0 and 0xC1 could only start overlong forms and 0xF5 and up would exceed U+10FFFF, so they
  // give 0 like stray continuation bytes.
  std::size_t n = lead < 0x80                    ? 1
                  : lead >= 0xC2 && lead <= 0xDF ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (n <= 1) return 1;
  if (i + n > text.size()) return 1;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

std::size_t Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += CharSize(text, i)) ++count;
  return count;
}

// The slices point into the caller's text and are valid only while that buffer lives unchanged.
std::vector<std::string_view> Chars(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = CharSize(text, i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string_view Prefix(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (; i < text.size() && count > 0; --count) i += CharSize(text, i);
  return text.substr(0, i);
}

bool PopBack(std::string& text) {
  if (text.empty()) return false;
  std::size_t last = 0;
  // Walks from the front to find the last start: for "a" plus the bytes C3 A9, last ends at 1 and
  // both bytes go.
  for (std::size_t i = 0; i < text.size(); i += CharSize(text, i)) last = i;
  text.erase(last);
  return true;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

}  // namespace wp::utf8
