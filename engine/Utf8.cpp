#include "engine/Utf8.h"

namespace wp::utf8 {

std::size_t CharSize(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4                  ? 4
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
  for (std::size_t i = 0; i < text.size(); i += CharSize(text, i)) last = i;
  text.erase(last);
  return true;
}

}  // namespace wp::utf8
