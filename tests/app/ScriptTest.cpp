// Parsing of automation scripts and the node paths they name.
#include "AppTestUtil.h"

#include "app/Script.h"

namespace wp::apptest {
namespace {

TEST(ScriptParse, EveryCommandOfTheLanguageParses) {
  app::Script s;
  std::string error;
  ASSERT_TRUE(
      s.Parse("# a comment\n\n"
              "tap Stage/A/B\ndown A\nup A\ndrag A 0 -120.5\nkey a\nkey Del\nkey ñ\n"
              "type two words\nwait 0.25\nshot out.png\ndump\ndump tree.json\nprefs\nprefs p.json\n"
              "expect A text \"Hello world\"\nexpect A text\nexpect \"A B\" active\nexpect A inactive\r\n",
              "s.txt", &error))
      << error;
  // The comment and the blank line yield no command, and the 18 remaining lines give one each.
  ASSERT_EQ(s.Commands().size(), 18u);
  EXPECT_EQ(s.Commands()[0].line, 3);
  EXPECT_EQ(s.Commands()[14].args, (std::vector<std::string>{"A", "text", "Hello world"}));
  EXPECT_EQ(s.Commands()[16].args[0], "A B");
  // The last line ends in a carriage return and line feed; the argument must come out without the
  // carriage return.
  EXPECT_EQ(s.Commands()[17].args, (std::vector<std::string>{"A", "inactive"}));
}

TEST(ScriptParse, BadLinesAreNamedByNumber) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"tapp A", "unknown command 'tapp'"},
      {"tap", "tap needs an argument"},
      {"tap A B", "at most 1"},
      {"drag A 1", "needs more arguments"},
      {"drag A one 2", "two numbers"},
      {"wait -1", "0 to 3600"},
      {"wait soon", "0 to 3600"},
      {"idle -2", "0 to 3600"},
      {"mark", "mark needs an argument"},
      {"key Tab", "a letter, Del, Space, Enter or Escape"},
      {"expect A", "needs more arguments"},
      {"expect A visible", "text, active or inactive"},
      {"expect A active yes", "takes no value"},
      {"type \"open", "quote is not closed"},
  };
  for (const Case& c : cases) {
    app::Script s;
    std::string error;
    // The bad line always comes third, after a valid command and a comment, so the expected prefix
    // is the same for all cases.
    EXPECT_FALSE(s.Parse(std::string("wait 0\n# note\n") + c.line + "\n", "x.txt", &error)) << c.line;
    EXPECT_EQ(error.rfind("x.txt:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(s.Commands().empty());
  }
}

TEST(ScriptParse, AMissingFileIsAnError) {
  app::Script s;
  std::string error;
  EXPECT_FALSE(s.Load("/nonexistent/script.txt", &error));
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

TEST(ScriptPaths, StagePrefixIsOptional) {
  Node stage("Stage");
  Node& b = stage.AddChild("A").AddChild("B");
  EXPECT_EQ(app::FindByPath(stage, "Stage/A/B"), &b);
  EXPECT_EQ(app::FindByPath(stage, "A/B"), &b);
  EXPECT_EQ(app::FindByPath(stage, "Stage"), &stage);
  EXPECT_EQ(app::FindByPath(stage, "A/C"), nullptr);
  // An empty path finds nothing; it does not stand for the stage itself.
  EXPECT_EQ(app::FindByPath(stage, ""), nullptr);
  // Path() and FindByPath must agree on the form, so that a path taken from a node leads back to
  // that same node.
  EXPECT_EQ(app::FindByPath(stage, b.Path()), &b) << "dump's paths work as they are";
}

}  // namespace
}  // namespace wp::apptest
