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

struct Verb {
  int minArgs, maxArgs;
};

const std::map<std::string, Verb, std::less<>>& Verbs() {
  static const std::map<std::string, Verb, std::less<>> verbs = {
      {"tap", {1, 1}},  {"down", {1, 1}},  {"up", {1, 1}},    {"drag", {3, 3}},   {"key", {1, 1}},    {"type", {1, 99}},
      {"wait", {1, 1}}, {"idle", {1, 1}}, {"mark", {1, 99}}, {"shot", {1, 1}},  {"dump", {0, 1}},  {"prefs", {0, 1}},  {"expect", {2, 99}}};
  return verbs;
}

// Splits on blanks; a token may be "quoted" (\" and \\ escape inside quotes).
bool Tokens(std::string_view s, std::vector<std::string>& out, std::string* why) {
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::string tok;
    if (s[i] == '"') {
      ++i;
      bool closed = false;
      while (i < s.size()) {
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

bool Number(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

// The text after the verb and the first n tokens, unquoted when it is one quoted token.
std::string RestAfter(const Script::Command& c, std::size_t n) {
  std::vector<std::string> parts(c.args.begin() + static_cast<long>(std::min(n, c.args.size())), c.args.end());
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? " " : "") + parts[i];
  return out;
}

bool WriteText(const std::string& path, const std::string& text, std::string* why) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f || !(f << text) || !f.flush()) {
    *why = "cannot write " + path;
    return false;
  }
  return true;
}

Vec2 Centre(const Node& n) { return n.ToWorld({n.Size().x / 2, n.Size().y / 2}); }

}  // namespace

Node* FindByPath(Node& stage, std::string_view path) {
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
    c.verb = tokens[0];
    c.args.assign(tokens.begin() + 1, tokens.end());
    const auto it = Verbs().find(c.verb);
    if (it == Verbs().end()) return fail("unknown command '" + c.verb + "'");
    const int n = static_cast<int>(c.args.size());
    if (n < it->second.minArgs) return fail(c.verb + " needs " + (it->second.minArgs == 1 ? "an argument" : "more arguments"));
    if (n > it->second.maxArgs) return fail(c.verb + " takes at most " + std::to_string(it->second.maxArgs) + " argument(s)");
    double v = 0;
    if (c.verb == "wait" && (!Number(c.args[0], v) || v < 0 || v > 3600)) return fail("wait needs seconds from 0 to 3600");
    if (c.verb == "idle" && (!Number(c.args[0], v) || v < 0 || v > 3600)) return fail("idle needs seconds from 0 to 3600");
    if (c.verb == "drag" && (!Number(c.args[1], v) || !Number(c.args[2], v))) return fail("drag needs a path and two numbers");
    if (c.verb == "key") {
      const std::string& k = c.args[0];
      if (k != "Del" && k != "Space" && k != "Enter" && utf8::Length(k) != 1) return fail("key needs a letter, Del, Space or Enter");
    }
    if (c.verb == "expect") {
      const std::string& what = c.args[1];
      if (what != "text" && what != "active" && what != "inactive") return fail("expect needs text, active or inactive");
      if (what != "text" && n != 2) return fail("expect " + what + " takes no value");
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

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
  Frontend& f = *host.frontend;
  Node& stage = *host.stage;
  auto node = [&](const std::string& path) -> Node* {
    Node* n = FindByPath(stage, path);
    if (!n) *why = "no node at " + path;
    return n;
  };
  // The node must be what a pointer at its centre reaches.
  auto reachable = [&](Node& n) {
    if (!n.ActiveInHierarchy()) {
      *why = n.Path() + " is not active";
      return false;
    }
    Node* hit = HitTest(stage, Centre(n));
    if (hit != &n) {
      *why = hit ? n.Path() + " is covered by " + hit->Path() : n.Path() + " takes no pointer input";
      return false;
    }
    return true;
  };

  if (c.verb == "tap" || c.verb == "down") {
    Node* n = node(c.args[0]);
    if (!n || !reachable(*n)) return false;
    const Vec2 p = Centre(*n);
    f.PointerDown(p);
    if (c.verb == "tap") f.PointerUp(p);
    host.frame();
    return true;
  }
  if (c.verb == "up") {
    Node* n = node(c.args[0]);
    if (!n) return false;
    f.PointerUp(Centre(*n));
    host.frame();
    return true;
  }
  if (c.verb == "drag") {
    Node* n = node(c.args[0]);
    if (!n || !reachable(*n)) return false;
    double dx = 0, dy = 0;
    Number(c.args[1], dx);
    Number(c.args[2], dy);
    const Vec2 from = Centre(*n);
    constexpr int kSteps = 10;
    f.PointerDown(from);
    host.frame();
    for (int i = 1; i <= kSteps; ++i) {
      const float t = static_cast<float>(i) / kSteps;
      f.PointerMove({from.x + static_cast<float>(dx) * t, from.y + static_cast<float>(dy) * t});
      host.frame();
    }
    f.PointerUp({from.x + static_cast<float>(dx), from.y + static_cast<float>(dy)});
    host.frame();
    return true;
  }
  if (c.verb == "key") {
    f.Key(c.args[0]);
    host.frame();
    return true;
  }
  if (c.verb == "type") {
    const std::string word = RestAfter(c, 0);
    if (f.FocusedField()) {
      f.TypeText(word);
    } else {
      for (std::string_view ch : utf8::Chars(word)) {
        if (ch == " ") {
          f.Key("Space");
        } else {
          f.TypeText(ch);
        }
      }
    }
    host.frame();
    return true;
  }
  if (c.verb == "wait") {
    double s = 0;
    Number(c.args[0], s);
    host.run(s);
    return true;
  }
  if (c.verb == "idle") {
    if (!host.idle) {
      *why = "idle needs the real clock (a window)";
      return false;
    }
    double s = 0;
    Number(c.args[0], s);
    const std::uint64_t frames = f.FramesDrawn(), partial = f.PartialFrames();
    const std::uint64_t commits = host.prefs ? host.prefs->Commits() : 0;
    host.idle(s);
    std::cout << "idle " << s << " s: " << f.FramesDrawn() - frames << " frames presented ("
              << f.PartialFrames() - partial << " partly redrawn), "
              << (host.prefs ? host.prefs->Commits() : 0) - commits << " store writes" << std::endl;
    return true;
  }
  if (c.verb == "mark") {
    std::cout << RestAfter(c, 0) << std::endl;
    return true;
  }
  if (c.verb == "shot") {
    return f.SaveShot(c.args[0], why);
  }
  if (c.verb == "dump") {
    const std::string text = DumpTree(stage).dump(2) + "\n";
    if (c.args.empty()) {
      std::cout << text << std::flush;
      return true;
    }
    return WriteText(c.args[0], text, why);
  }
  if (c.verb == "prefs") {
    if (!host.prefs) {
      *why = "there is no key-value store";
      return false;
    }
    const std::string text = host.prefs->ToJson(2) + "\n";
    if (c.args.empty()) {
      std::cout << text << std::flush;
      return true;
    }
    return WriteText(c.args[0], text, why);
  }
  if (c.verb == "expect") {
    const std::string& what = c.args[1];
    Node* n = node(c.args[0]);
    if (!n) return false;
    if (what == "active" || what == "inactive") {
      const bool want = what == "active";
      if (n->ActiveInHierarchy() != want) {
        *why = n->Path() + " is " + (want ? "inactive" : "active");
        return false;
      }
      return true;
    }
    const std::string want = RestAfter(c, 2);
    std::string got;
    if (const InputField* field = n->Get<InputField>()) {
      got = field->GetText();
    } else if (const Text* t = n->Get<Text>()) {
      got = t->text;
    } else {
      *why = n->Path() + " has no text";
      return false;
    }
    if (got != want) {
      *why = n->Path() + " shows \"" + got + "\", expected \"" + want + "\"";
      return false;
    }
    return true;
  }
  *why = "unknown command";
  return false;
}

}  // namespace wp::app
