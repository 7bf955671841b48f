/*
 * Percent-encodes and decodes text, and builds and reads mailto URLs. MailTo checks the address
 * with IsMailAddress and both texts with HasControl before it encodes them, and ParseMailTo puts
 * the same checks on the address it cuts out and the texts it decodes, so both sides hold to one
 * set of rules. MailTo refuses with an empty string, Decode and ParseMailTo with nullopt. Nothing
 * is kept between calls.
 */
#include "engine/Url.h"

namespace wp::url {
namespace {

// Compares ASCII ranges directly, so the current locale cannot add letters and bytes from 0x80 up
// are always escaped.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

// Takes both letter cases although Encode writes only upper case; -1 marks a character that is no
// hex digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads bytes as unsigned: UTF-8 bytes from 0x80 up would be negative as signed char and count as
// below 0x20.
bool HasControl(std::string_view text, bool lineBreaksAllowed) {
  for (unsigned char c : text) {
    const bool control = c < 0x20 || c == 0x7f;
    if (control && !(lineBreaksAllowed && (c == '\n' || c == '\r' || c == '\t'))) return true;
  }
  return false;
}

bool DomainLabelChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

std::string Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // In the worst case each byte becomes three, so the appends below never reallocate.
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first: a space (0x20) becomes %20, the byte 0xE9 becomes %E9.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must exist before they are read: in "%4" i + 2 equals the size, 2, and the text
    // is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

bool IsMailAddress(std::string_view address) {
  if (address.empty() || address.size() > 254) return false;
  const std::size_t at = address.find('@');
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != std::string_view::npos) return false;
  for (unsigned char c : address.substr(0, at)) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '+' || c == '-';
    if (!ok) return false;
  }
  std::string_view domain = address.substr(at + 1);
  int labels = 0;
  while (true) {
    const std::size_t dot = domain.find('.');
    const std::string_view label = domain.substr(0, dot);
    // The empty test comes first because front() and back() need a character. It also refuses
    // "a@b..c" and a domain ending in a dot.
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    for (unsigned char c : label)
      if (!DomainLabelChar(c)) return false;
    ++labels;
    if (dot == std::string_view::npos) break;
    domain.remove_prefix(dot + 1);
  }
  return labels >= 2;
}

std::string MailTo(std::string_view address, std::string_view subject, std::string_view body) {
  if (!IsMailAddress(address) || HasControl(subject, false) || HasControl(body, true)) return {};
  std::string out = "mailto:";
  out += address;
  out += "?subject=";
  out += Encode(subject);
  out += "&body=";
  out += Encode(body);
  return out;
}

std::optional<MailParts> ParseMailTo(std::string_view url) {
  constexpr std::string_view kScheme = "mailto:";
  if (url.size() < kScheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < kScheme.size(); ++i) {
    const char c = url[i];
    // Only the scheme is matched without regard to case; the field names below must be lower case.
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kScheme[i]) return std::nullopt;
  }
  url.remove_prefix(kScheme.size());
  MailParts parts;
  const std::size_t question = url.find('?');
  parts.address = std::string(url.substr(0, question));
  // The address is checked as written, without decoding, so an escape in it is refused for its
  // "%".
  if (!IsMailAddress(parts.address)) return std::nullopt;
  if (question == std::string_view::npos) return parts;

  std::string_view query = url.substr(question + 1);
  bool haveSubject = false, haveBody = false;
  while (true) {
    const std::size_t amp = query.find('&');
    const std::string_view field = query.substr(0, amp);
    const std::size_t eq = field.find('=');
    // Also refuses a bare "?" at the end or a trailing "&", since both leave an empty last field.
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = field.substr(0, eq), value = field.substr(eq + 1);
    // Tested before decoding, so a raw "+", space or second "=" is refused instead of passing
    // through Decode unchanged.
    for (unsigned char c : value)
      if (!Unreserved(c) && c != '%') return std::nullopt;
    std::optional<std::string> decoded = Decode(value);
    if (!decoded) return std::nullopt;
    if (name == "subject" && !haveSubject) {
      if (HasControl(*decoded, false)) return std::nullopt;
      haveSubject = true;
      parts.subject = std::move(*decoded);
    } else if (name == "body" && !haveBody) {
      if (HasControl(*decoded, true)) return std::nullopt;
      haveBody = true;
      parts.body = std::move(*decoded);
    } else {
      return std::nullopt;  // another header (cc, bcc, to, ...) or a repeated one
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return parts;
}

}  // namespace wp::url
