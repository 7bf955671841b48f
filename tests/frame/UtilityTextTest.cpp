/*
 * Checks text building from composite formats, where {0} stands for the first argument and doubled
 * braces give literal ones. Formats go through an argument vector as well as through the short
 * forms that take loose values. The two kinds of failure differ in their result: an absent format
 * gives empty text, while a malformed one comes back as it was. Both log an error, and good
 * formats log nothing.
 */
#include "frame/UtilityText.h"
#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wp::Utility {
namespace {

struct FormatCase {
  const char* format;
  std::vector<Text::FormatArg> args;
  const char* expected;
};

TEST(UtilityText, FormatsCompositeFormats) {
  const FormatCase cases[] = {
      {"{0}", {std::int64_t{5}}, "5"},
      {"{1} {0} {1}", {std::string("a"), std::string("b")}, "b a b"},
      {"Level {0} of {1}: {2}", {std::int64_t{3}, 2.5, std::string("x")}, "Level 3 of 2.5: x"},
      {"{{0}} is {0}", {std::int64_t{1}}, "{0} is 1"},
      {"{0}", {-1.0}, "-1"},
      {"Nível {0}", {std::string("coração")}, "Nível coração"},
      {"no placeholders", {std::int64_t{9}}, "no placeholders"},
      {"{0}{1}{2}{3}", {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{4}}, "1234"},
  };
  support::LogCapture capture;
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Text::Format(c.format, c.args), c.expected);
  }
  EXPECT_TRUE(capture.lines.empty());
}

TEST(UtilityText, OneTwoAndThreeArgumentForms) {
  EXPECT_EQ(Text::Format("{0}!", 7), "7!");
  EXPECT_EQ(Text::Format("{0}/{1}", std::string("a"), 2), "a/2");
  // The character prints as the letter b and not as its code 98, and the reversed placeholders
  // show that arguments are picked by number, not by order of appearance.
  EXPECT_EQ(Text::Format("{2}{1}{0}", "c", 'b', 0.5), "0.5bc");
}

TEST(UtilityText, MissingFormatLogsAndGivesEmptyText) {
  const std::optional<std::string> absent;
  support::LogCapture capture;
  EXPECT_EQ(Text::Format(nullptr, 1), "");
  EXPECT_EQ(Text::Format(static_cast<const char*>(nullptr), 1, 2), "");
  EXPECT_EQ(Text::Format(absent, std::vector<Text::FormatArg>{std::int64_t{1}}), "");
  ASSERT_EQ(capture.lines.size(), 3u);
  for (const auto& line : capture.lines) {
    EXPECT_EQ(line.level, log::kError);
    EXPECT_EQ(line.message, "Format is invalid.");
  }
}

TEST(UtilityText, MalformedFormatLogsAndGivesTheFormatUnchanged) {
  // Each call passes one argument, so index 0 is the only valid one and {1} counts as malformed,
  // just like an unclosed brace.
  const char* formats[] = {"{0", "oops }", "{1}", "{0:Z}", "{x}"};
  for (const char* format : formats) {
    SCOPED_TRACE(format);
    support::LogCapture capture;
    EXPECT_EQ(Text::Format(format, 1), format);
    EXPECT_EQ(Text::Format(format, std::vector<Text::FormatArg>{std::int64_t{1}}), format);
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0].level, log::kError);
  }
}

}  // namespace
}  // namespace wp::Utility
