#pragma once
// Percent-encoding and the one mailto form the game opens: a single plain address and at most a
// subject and a body, both percent-encoded, so nothing typed into them can add a recipient or a
// header.
#include <optional>
#include <string>
#include <string_view>

namespace wp::url {

// Every byte except the unreserved ones (letters, digits, "-", "_", ".", "~") as %XX.
std::string Encode(std::string_view text);
// The bytes behind %XX escapes; nullopt for a "%" not followed by two hex digits.
std::optional<std::string> Decode(std::string_view text);

// One address: a local part of letters, digits and ".", "_", "+", "-"; "@"; a domain of at least
// two dot-separated labels of letters, digits and "-". No comma, so never a list.
bool IsMailAddress(std::string_view address);

// "mailto:<address>?subject=<encoded>&body=<encoded>"; "" when the address is not one address or
// the subject holds a control character.
std::string MailTo(std::string_view address, std::string_view subject, std::string_view body);

struct MailParts {
  std::string address, subject, body;
};
// The parts of a mailto URL of exactly the form MailTo builds (subject and body each optional,
// in any order, each at most once, only escapes and unreserved characters; no control in the
// decoded subject, none but line breaks and tabs in the body). Anything else: nullopt.
std::optional<MailParts> ParseMailTo(std::string_view url);

}  // namespace wp::url
