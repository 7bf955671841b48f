/*
 * Turns script text into a list of checked commands and plays them against a running front end.
 * Parse splits a line into tokens and looks its verb up in one table holding argument limits, an
 * optional check and a handler, so unknown verbs, wrong counts and bad numbers are refused before
 * anything runs. RunOne bundles the host's pointers into a Running and calls the handler from that
 * same table. Handlers rely on those checks: they index arguments directly and ignore Number's
 * result. A failure comes back as false with a reason, to which Parse and Run add the script's
 * name and line.
 */
#include "app/Script.h"

#include "app/Dump.h"
#include "app/Frontend.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Utf8.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace wp::app {
namespace {

// Splits on blanks; a token may be "quoted" (\" and \\ escape inside quotes).
bool Tokens(std::string_view s, std::vector<std::string>& out, std::string* why) {
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::string tok;
    // A quote is special only as the first character of a token: a"b stays one token with the
    // quote in it, while "a"b gives two tokens, a and b. An empty pair of quotes gives an empty
    // token.
    if (s[i] == '"') {
      ++i;
      bool closed = false;
      while (i < s.size()) {
        // The backslash is dropped and the next character taken as it is, whatever it may be, so
        // \n inside quotes yields the letter n, not a line break.
        if (s[i] == '\\' && i + 1 < s.size()) {
          tok += s[i + 1];
          i += 2;
        } else if (s[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          tok += s[i++];
        }
      }
      if (!closed) {
        *why = "a quote is not closed";
        return false;
      }
    } else {
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') tok += s[i++];
    }
    out.push_back(std::move(tok));
  }
  return true;
}

// Accepts a token only if the whole of it is one finite number: "12px" stops before the end, "inf"
// parses but is not finite, and an empty token does not parse. from_chars ignores the locale, so
// the decimal separator is always a point.
bool Number(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

// The text after the verb and the first n tokens, unquoted when it is one quoted token.
std::string RestAfter(const Script::Command& c, std::size_t n) {
  // The min keeps the start iterator inside the vector when there are fewer than n arguments; the
  // result is then an empty string. Tokens are joined by one blank, so a run of blanks survives
  // only inside quotes.
  std::vector<std::string> parts(c.args.begin() + static_cast<long>(std::min(n, c.args.size())), c.args.end());
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? " " : "") + parts[i];
  return out;
}

bool WriteText(const std::string& path, const std::string& text, std::string* why) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  // The flush pushes buffered text out while its failure can still be reported; left to the
  // destructor, a full disk would go unnoticed.
  if (!f || !(f << text) || !f.flush()) {
    *why = "cannot write " + path;
    return false;
  }
  return true;
}

// Takes half the size in the node's own coordinates and converts that point, rather than adding
// half the size to a world position, which would miss the centre of a scaled node.
Vec2 Centre(const Node& n) { return n.ToWorld({n.Size().x / 2, n.Size().y / 2}); }

// --- the commands

// What a running command works on; Fail sets the reason and returns false.
struct Running {
  // These are borrowed for the length of one command. The reason goes to the string that RunOne
  // was given, which must not be null.
  ScriptHost& host;
  Frontend& f;
  Node& stage;
  std::string* why;

  bool Fail(std::string what) {
    *why = std::move(what);
    return false;
  }
  Node* NodeAt(const std::string& path) {
    Node* n = FindByPath(stage, path);
    if (!n) Fail("no node at " + path);
    return n;
  }
  // The node must be what a pointer at its centre reaches.
  bool Reachable(Node& n) {
    // The order of the tests picks the message: inactive first, then covered by another node, then
    // no hit at all. A child that takes the hit at the centre also counts as covering its parent.
    if (!n.ActiveInHierarchy()) return Fail(n.Path() + " is not active");
    Node* hit = HitTest(stage, Centre(n));
    if (hit != &n) return Fail(hit ? n.Path() + " is covered by " + hit->Path() : n.Path() + " takes no pointer input");
    return true;
  }
  // Text to the file named by the command's first argument, else to standard output.
  bool Output(const Script::Command& c, const std::string& text) {
    if (!c.args.empty()) return WriteText(c.args[0], text, why);
    std::cout << text << std::flush;
    return true;
  }
};

// Serves both verbs. For tap, press and release arrive before the one frame is run, so no frame is
// drawn with the node held down; for down, the pointer stays pressed until a later command
// releases it.
bool TapOrDown(Running& r, const Script::Command& c) {
  Node* n = r.NodeAt(c.args[0]);
  if (!n || !r.Reachable(*n)) return false;
  const Vec2 p = Centre(*n);
  r.f.PointerDown(p);
  if (c.verb == "tap") r.f.PointerUp(p);
  r.host.frame();
  return true;
}

// Unlike a press, a release does not ask whether the node is reachable, so it can end on a node
// that is covered or inactive, as long as the path resolves.
bool Up(Running& r, const Script::Command& c) {
  Node* n = r.NodeAt(c.args[0]);
  if (!n) return false;
  r.f.PointerUp(Centre(*n));
  r.host.frame();
  return true;
}

bool Drag(Running& r, const Script::Command& c) {
  Node* n = r.NodeAt(c.args[0]);
  if (!n || !r.Reachable(*n)) return false;
  double dx = 0, dy = 0;
  Number(c.args[1], dx);
  Number(c.args[2], dy);
  const Vec2 from = Centre(*n);
  constexpr int kSteps = 10;
  r.f.PointerDown(from);
  r.host.frame();
  // The position is computed from the start point instead of being summed up, so rounding does not
  // build up. With DX 100 the moves land at 10, 20 and so on up to 100. With a frame after the
  // press, ten moves and the release, a drag takes 12 frames.
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    r.f.PointerMove({from.x + static_cast<float>(dx) * t, from.y + static_cast<float>(dy) * t});
    r.host.frame();
  }
  r.f.PointerUp({from.x + static_cast<float>(dx), from.y + static_cast<float>(dy)});
  r.host.frame();
  return true;
}

bool Key(Running& r, const Script::Command& c) {
  r.f.Key(c.args[0]);
  r.host.frame();
  return true;
}

bool Type(Running& r, const Script::Command& c) {
  const std::string word = RestAfter(c, 0);
  // With a focused field the whole text goes in at once. Otherwise it is fed one UTF-8 character
  // at a time, and a blank becomes the named key Space, as it would be with the key command.
  // Either way one frame follows, after the last character.
  if (r.f.FocusedField()) {
    r.f.TypeText(word);
  } else {
    for (std::string_view ch : utf8::Chars(word)) {
      if (ch == " ") {
        r.f.Key("Space");
      } else {
        r.f.TypeText(ch);
      }
    }
  }
  r.host.frame();
  return true;
}

bool Wait(Running& r, const Script::Command& c) {
  double s = 0;
  Number(c.args[0], s);
  r.host.run(s);
  return true;
}

bool Idle(Running& r, const Script::Command& c) {
  // The host leaves this function unset on virtual time, and calling an empty std::function would
  // throw.
  if (!r.host.idle) return r.Fail("idle needs the real clock (a window)");
  double s = 0;
  Number(c.args[0], s);
  Prefs* prefs = r.host.prefs;
  // The counters run for the life of their owners, so they are read before and after, and the
  // difference is printed. Without a store both readings are 0, and 0 writes are reported.
  const std::uint64_t frames = r.f.FramesDrawn(), partial = r.f.PartialFrames();
  const std::uint64_t commits = prefs ? prefs->Commits() : 0;
  r.host.idle(s);
  std::cout << "idle " << s << " s: " << r.f.FramesDrawn() - frames << " frames presented ("
            << r.f.PartialFrames() - partial << " partly redrawn), " << (prefs ? prefs->Commits() : 0) - commits
            << " store writes" << std::endl;
  return true;
}

// std::endl flushes, so a program reading the pipe sees the line when the command runs, not when a
// buffer fills.
bool Mark(Running&, const Script::Command& c) {
  std::cout << RestAfter(c, 0) << std::endl;
  return true;
}

bool Shot(Running& r, const Script::Command& c) { return r.f.SaveShot(c.args[0], r.why); }

bool Dump(Running& r, const Script::Command& c) { return r.Output(c, DumpTree(r.stage).dump(2) + "\n"); }

bool PrefsDump(Running& r, const Script::Command& c) {
  if (!r.host.prefs) return r.Fail("there is no key-value store");
  return r.Output(c, r.host.prefs->ToJson(2) + "\n");
}

bool Expect(Running& r, const Script::Command& c) {
  const std::string& what = c.args[1];
  Node* n = r.NodeAt(c.args[0]);
  if (!n) return false;
  if (what == "active" || what == "inactive") {
    const bool want = what == "active";
    // ActiveInHierarchy differs from the wanted state here, so the message names the opposite of
    // what was asked.
    if (n->ActiveInHierarchy() != want) return r.Fail(n->Path() + " is " + (want ? "inactive" : "active"));
    return true;
  }
  // With no value after "text" this is the empty string, so "expect PATH text" passes when the
  // node shows nothing.
  const std::string want = RestAfter(c, 2);
  std::string got;
  // The input field is asked first, so a node with both an InputField and a Text is compared by
  // the field's own content.
  if (const InputField* field = n->Get<InputField>()) {
    got = field->GetText();
  } else if (const Text* t = n->Get<Text>()) {
    got = t->text;
  } else {
    return r.Fail(n->Path() + " has no text");
  }
  if (got != want) return r.Fail(n->Path() + " shows \"" + got + "\", expected \"" + want + "\"");
  return true;
}

// --- checks made when the script is read: the fault, or ""

std::string CheckWait(const Script::Command& c) {
  double v = 0;
  return !Number(c.args[0], v) || v < 0 || v > 3600 ? "wait needs seconds from 0 to 3600" : "";
}

std::string CheckIdle(const Script::Command& c) {
  double v = 0;
  return !Number(c.args[0], v) || v < 0 || v > 3600 ? "idle needs seconds from 0 to 3600" : "";
}

std::string CheckDrag(const Script::Command& c) {
  double v = 0;
  return !Number(c.args[1], v) || !Number(c.args[2], v) ? "drag needs a path and two numbers" : "";
}

// Length counts characters, not bytes, so a letter outside ASCII passes too; so does any other
// single character, such as a digit.
std::string CheckKey(const Script::Command& c) {
  const std::string& k = c.args[0];
  if (k == "Del" || k == "Space" || k == "Enter" || k == "Escape" || utf8::Length(k) == 1) return "";
  return "key needs a letter, Del, Space, Enter or Escape";
}

// Runs after the argument count has been checked against the table's minimum of two, which makes
// args[1] valid here.
std::string CheckExpect(const Script::Command& c) {
  const std::string& what = c.args[1];
  if (what != "text" && what != "active" && what != "inactive") return "expect needs text, active or inactive";
  if (what != "text" && c.args.size() != 2) return "expect " + what + " takes no value";
  return "";
}

struct Verb {
  int minArgs, maxArgs;
  std::string (*check)(const Script::Command&);  // null: the argument count is all there is to check
  bool (*run)(Running&, const Script::Command&);
};

// Built on the first call and shared by Parse and RunOne. A new command needs its row here; its
// minimum count must cover each argument that its check and handler index without looking.
const std::map<std::string, Verb, std::less<>>& Verbs() {
  static const std::map<std::string, Verb, std::less<>> verbs = {{"tap", {1, 1, nullptr, TapOrDown}},
                                                                 {"down", {1, 1, nullptr, TapOrDown}},
                                                                 {"up", {1, 1, nullptr, Up}},
                                                                 {"drag", {3, 3, CheckDrag, Drag}},
                                                                 {"key", {1, 1, CheckKey, Key}},
                                                                 {"type", {1, 99, nullptr, Type}},
                                                                 {"wait", {1, 1, CheckWait, Wait}},
                                                                 {"shot", {1, 1, nullptr, Shot}},
                                                                 {"dump", {0, 1, nullptr, Dump}},
                                                                 {"prefs", {0, 1, nullptr, PrefsDump}},
                                                                 {"expect", {2, 99, CheckExpect, Expect}},
                                                                 {"idle", {1, 1, CheckIdle, Idle}},
                                                                 {"mark", {1, 99, nullptr, Mark}}};
  return verbs;
}

}  // namespace

Node* FindByPath(Node& stage, std::string_view path) {
  // The bare stage name means the stage itself. Otherwise one leading "Stage/" style prefix is
  // removed and the rest is searched below the stage; a path that is empty by then finds nothing.
  if (path == stage.Name()) return &stage;
  const std::string prefix = stage.Name() + "/";
  if (path.substr(0, prefix.size()) == prefix) path.remove_prefix(prefix.size());
  if (path.empty()) return nullptr;
  return stage.Find(path);
}

bool Script::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read script " + path;
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path, error);
}

bool Script::Parse(std::string_view text, std::string name, std::string* error) {
  name_ = std::move(name);
  commands_.clear();
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::size_t first = raw.find_first_not_of(" \t");
    if (first == std::string_view::npos || raw[first] == '#') continue;
    // Empties the list as well as reporting, so a script with one bad line leaves nothing to run.
    // The caller may pass a null error.
    auto fail = [&](const std::string& what) {
      if (error) *error = name_ + ":" + std::to_string(line) + ": " + what;
      commands_.clear();
      return false;
    };
    std::vector<std::string> tokens;
    std::string why;
    if (!Tokens(raw, tokens, &why)) return fail(why);
    Command c;
    c.line = line;
    // The line holds at least one character that is not a blank, so there is a first token.
    c.verb = tokens[0];
    c.args.assign(tokens.begin() + 1, tokens.end());
    const auto it = Verbs().find(c.verb);
    if (it == Verbs().end()) return fail("unknown command '" + c.verb + "'");
    const int n = static_cast<int>(c.args.size());
    if (n < it->second.minArgs)
      return fail(c.verb + " needs " + (it->second.minArgs == 1 ? "an argument" : "more arguments"));
    if (n > it->second.maxArgs)
      return fail(c.verb + " takes at most " + std::to_string(it->second.maxArgs) + " argument(s)");
    if (it->second.check) {
      if (std::string fault = it->second.check(c); !fault.empty()) return fail(fault);
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

// Stops at the first failing command; what earlier commands did to the front end stays done.
bool Script::Run(ScriptHost& host, std::string* error) const {
  for (const Command& c : commands_) {
    std::string why;
    if (!RunOne(host, c, &why)) {
      if (error) *error = name_ + ":" + std::to_string(c.line) + ": " + c.verb + ": " + why;
      return false;
    }
  }
  return true;
}

bool Script::RunOne(ScriptHost& host, const Command& c, std::string* why) const {
  const auto it = Verbs().find(c.verb);
  if (it == Verbs().end()) {
    *why = "unknown command";
    return false;
  }
  // The frontend and stage must be set, as they are dereferenced for any verb; prefs and idle may
  // be missing, and the handlers that use them look first.
  Running running{host, *host.frontend, *host.stage, why};
  return it->second.run(running, c);
}

}  // namespace wp::app
