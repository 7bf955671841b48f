#pragma once
// UTF-8 helpers for lengths the game counts in characters. A byte that does not start a valid
// sequence counts as one character, so broken text never makes these loop or overrun.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wp::utf8 {

// Bytes taken by the character starting at text[i] (1 for an invalid byte).
std::size_t CharSize(std::string_view text, std::size_t i);
// Number of characters.
std::size_t Length(std::string_view text);
// Each character as its own slice of text.
std::vector<std::string_view> Chars(std::string_view text);
// The first `count` characters.
std::string_view Prefix(std::string_view text, std::size_t count);
// Removes the last character; false if text was empty.
bool PopBack(std::string& text);
// Appends the UTF-8 bytes of one code point (1 to 4 bytes; the value is not checked).
void Append(std::string& out, char32_t codePoint);
// The UTF-8 form of a sequence of code points.
std::string Encode(std::u32string_view text);

}  // namespace wp::utf8
