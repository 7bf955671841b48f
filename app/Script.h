#pragma once
// Automation scripts: one command a line, run against the live front end, then the program
// exits. Blank lines and lines starting with '#' are skipped; a path or text may be quoted.
//
//   tap PATH              press and release at the centre of a node (it must be the top-most
//                         control there: a button under a mask cannot be tapped)
//   down PATH / up PATH   press / release there
//   drag PATH DX DY       press at the node's centre, move by DX, DY logical pixels, release
//   key NAME              a letter, Del, Space or Enter
//   type WORD             text into the focused input field, else letter keys
//   wait SECONDS          run frames for that long (virtual time when headless)
//   idle SECONDS          run the interactive loop for that long (a window or the real clock),
//                         then print "idle S s: N frames presented (P partly redrawn),
//                         M store writes"
//   mark TEXT             print TEXT (a line on stdout, at once: for timing from outside)
//   shot FILE.png         the whole frame as a PNG
//   dump [FILE]           the node tree as JSON (to stdout without FILE)
//   prefs [FILE]          the key-value store as JSON
//   expect PATH text [VALUE] | active | inactive
//
// Paths are node paths as dump shows them ("Stage/GalleryScene/Play"); the leading "Stage/" may
// be left out. Every input command is followed by one frame.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {
class Node;
class Prefs;
}  // namespace wp

namespace wp::app {

class Frontend;

struct ScriptHost {
  Frontend* frontend = nullptr;
  Node* stage = nullptr;
  Prefs* prefs = nullptr;
  // Runs frames (and draws them) for this many seconds of game time.
  std::function<void(double seconds)> run;
  // Runs and draws one frame.
  std::function<void()> frame;
  // Runs the interactive loop for this many seconds (unset on virtual time).
  std::function<void(double seconds)> idle;
};

class Script {
 public:
  struct Command {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
  };

  // Parses a script; false with "NAME:LINE: what" for the first bad line.
  bool Parse(std::string_view text, std::string name, std::string* error);
  // Reads and parses a file.
  bool Load(const std::string& path, std::string* error);
  // Runs the commands in order; false with "NAME:LINE: what" at the first that fails.
  bool Run(ScriptHost& host, std::string* error) const;

  const std::vector<Command>& Commands() const { return commands_; }

 private:
  bool RunOne(ScriptHost& host, const Command& c, std::string* why) const;

  std::string name_;
  std::vector<Command> commands_;
};

// The node at a script path, or nullptr.
Node* FindByPath(Node& stage, std::string_view path);

}  // namespace wp::app
