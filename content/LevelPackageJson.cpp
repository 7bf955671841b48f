#include "content/LevelPackageJson.h"

#include "engine/Log.h"
#include "engine/Utf8.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace wp {
namespace {

constexpr int kMaxDepth = 128;

// A strict pull reader over JSON text (RFC 8259): values are read where the caller expects them
// and anything else is skipped. The first fault stops it; every later call then fails too.
class Reader {
 public:
  explicit Reader(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  bool Fail(std::string_view what) {
    if (error_.empty()) error_ = std::string(what) + " at byte " + std::to_string(p_ - begin_);
    p_ = end_;
    return false;
  }

  // --- structure
  // Next non-space character, without taking it (0 at the end).
  char Peek() {
    SkipSpace();
    return p_ < end_ ? *p_ : '\0';
  }
  bool IsNull() {
    if (Peek() != 'n') return false;
    return Literal("null");
  }
  bool BeginObject() { return Take('{', "expected an object"); }
  // Reads the next key of the object into `key`; false at its end (or on a fault).
  bool NextKey(std::string& key, bool& first) {
    if (!Ok()) return false;
    if (Peek() == '}') {
      ++p_;
      return false;
    }
    if (!first && !Take(',', "expected ',' or '}'")) return false;
    first = false;
    if (Peek() != '"') return Fail("expected a key");
    if (!String(key)) return false;
    return Take(':', "expected ':'");
  }
  bool BeginArray() { return Take('[', "expected a list"); }
  // True when another element follows.
  bool NextElement(bool& first) {
    if (!Ok()) return false;
    if (Peek() == ']') {
      ++p_;
      return false;
    }
    if (!first && !Take(',', "expected ',' or ']'")) return false;
    first = false;
    return Ok();
  }
  // After the top-level value only space may follow.
  bool End() {
    if (Peek() != '\0' || p_ != end_) return Fail("unexpected text after the document");
    return Ok();
  }

  // --- values
  bool String(std::string& out) {
    out.clear();
    if (!Take('"', "expected text")) return false;
    while (true) {
      const char* start = p_;
      while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
             static_cast<unsigned char>(*p_) < 0x80)
        ++p_;
      out.append(start, p_);
      if (p_ >= end_) return Fail("unterminated text");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return Fail("control character in text");
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else if (!Utf8(out)) {
        return false;
      }
    }
  }
  bool Int(std::int32_t& out) {
    SkipSpace();
    const char* start = p_;
    bool integral = true;
    if (!Number(integral)) return false;
    if (!integral || p_ - start > 12) {
      const double d = std::strtod(std::string(start, p_).c_str(), nullptr);
      if (!std::isfinite(d) || d < INT32_MIN || d > INT32_MAX) return Fail("number out of range");
      out = static_cast<std::int32_t>(d);
      return true;
    }
    std::int64_t value = 0;
    for (const char* c = *start == '-' ? start + 1 : start; c < p_; ++c) value = value * 10 + (*c - '0');
    if (*start == '-') value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return Fail("number out of range");
    out = static_cast<std::int32_t>(value);
    return true;
  }
  // Skips one value of any kind.
  bool Skip(int depth = 0) {
    if (!Ok()) return false;
    if (depth > kMaxDepth) return Fail("nested too deeply");
    std::string scratch;
    switch (Peek()) {
      case '{': {
        ++p_;
        bool first = true;
        while (NextKey(scratch, first))
          if (!Skip(depth + 1)) return false;
        return Ok();
      }
      case '[': {
        ++p_;
        bool first = true;
        while (NextElement(first))
          if (!Skip(depth + 1)) return false;
        return Ok();
      }
      case '"':
        return String(scratch);
      case 't':
        return Literal("true");
      case 'f':
        return Literal("false");
      case 'n':
        return Literal("null");
      default: {
        bool integral = true;
        return Number(integral);
      }
    }
  }

 private:
  // Takes one number (JSON grammar); integral is false when it has a fraction or an exponent.
  bool Number(bool& integral) {
    auto digits = [&] {
      const char* from = p_;
      while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ > from;
    };
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ >= end_ || *p_ < '0' || *p_ > '9') return Fail("expected a number");
    if (*p_ == '0' && p_ + 1 < end_ && p_[1] >= '0' && p_[1] <= '9') return Fail("leading zero in a number");
    digits();
    integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (!digits()) return Fail("malformed number");
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!digits()) return Fail("malformed number");
    }
    return true;
  }

  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool Take(char c, std::string_view what) {
    if (Peek() != c) return Fail(what);
    ++p_;
    return true;
  }
  bool Literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return Fail("expected a value");
    p_ += word.size();
    return true;
  }
  bool Hex4(std::uint32_t& cp) {
    if (end_ - p_ < 4) return Fail("malformed \\u escape");
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      cp <<= 4;
      if (c >= '0' && c <= '9') cp |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') cp |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') cp |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return Fail("malformed \\u escape");
    }
    return true;
  }
  bool Escape(std::string& out) {
    ++p_;  // the backslash
    if (p_ >= end_) return Fail("unterminated text");
    const char c = *p_++;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': {
        std::uint32_t cp = 0;
        if (!Hex4(cp)) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          std::uint32_t low = 0;
          if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return Fail("unpaired surrogate");
          p_ += 2;
          if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("unpaired surrogate");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          return Fail("unpaired surrogate");
        }
        utf8::Append(out, static_cast<char32_t>(cp));
        return true;
      }
      default:
        return Fail("unknown escape");
    }
  }
  // Copies one multi-byte UTF-8 character after checking it.
  bool Utf8(std::string& out) {
    const auto b = static_cast<unsigned char>(*p_);
    const int n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || end_ - p_ < n) return Fail("invalid UTF-8");
    const auto b1 = static_cast<unsigned char>(p_[1]);
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F))
      return Fail("invalid UTF-8");
    for (int k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(p_[k]) & 0xC0) != 0x80) return Fail("invalid UTF-8");
    out.append(p_, static_cast<std::size_t>(n));
    p_ += n;
    return true;
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  std::string error_;
};

// --- the level records

struct LevelParser {
  Reader& in;
  const char* tag;
  std::string key;

  bool IntField(std::int32_t& out) { return in.Int(out); }

  // A list of spellings; null reads as an empty list only where allowNull.
  bool Words(std::vector<std::string>& out, bool dropCommas, bool allowNull) {
    if (allowNull && in.IsNull()) return true;
    if (!in.BeginArray()) return false;
    bool first = true;
    std::string word;
    while (in.NextElement(first)) {
      if (!in.String(word)) return false;
      if (dropCommas && word.find(',') != std::string::npos) {
        log::Error(tag, "spelling \"{}\" holds a comma and is dropped", word);
        continue;
      }
      out.push_back(word);
    }
    return in.Ok();
  }

  // A list of records; null reads as an empty list.
  template <class Fn>
  bool Objects(Fn each) {
    if (in.IsNull()) return true;
    if (!in.BeginArray()) return false;
    bool first = true;
    while (in.NextElement(first))
      if (!each()) return false;
    return in.Ok();
  }

  template <class Fn>
  bool Fields(Fn field) {
    if (!in.BeginObject()) return false;
    bool first = true;
    while (in.NextKey(key, first))
      if (!field(std::string_view(key)) && !in.Ok()) return false;
    return in.Ok();
  }

  bool Answer(AnswerItem& a) {
    return Fields([&](std::string_view k) {
      if (k == "Words") return Words(a.Words, true, true);
      if (k == "Score") return IntField(a.Score);
      if (k == "AnswerIdx") return IntField(a.AnswerIdx);
      return in.Skip();
    });
  }

  bool Question(QuestionItem& q) {
    return Fields([&](std::string_view k) {
      if (k == "ID") return IntField(q.ID);
      if (k == "Desc") return in.String(q.Desc);
      if (k == "AnswerItems") return Objects([&] { return Answer(q.AnswerItems.emplace_back()); });
      return in.Skip();
    });
  }

  bool Level(CommonLevelInfo& level) {
    return Fields([&](std::string_view k) {
      if (k == "GradeNumber") return IntField(level.GradeNumber);
      if (k == "QuestionItems") return Objects([&] { return Question(level.QuestionItems.emplace_back()); });
      return in.Skip();
    });
  }

  bool Word(LevelWord& w) {
    return Fields([&](std::string_view k) {
      if (k == "Length") return IntField(w.Length);
      if (k == "Words") return Words(w.Words, false, false);
      return in.Skip();
    });
  }

  bool Asset(GameLevelAsset& asset) {
    return Fields([&](std::string_view k) {
      if (k == "CommonLevels") return Objects([&] { return Level(asset.CommonLevels.emplace_back()); });
      if (k == "LevelWords") return Objects([&] { return Word(asset.LevelWords.emplace_back()); });
      return in.Skip();
    });
  }
};

}  // namespace

std::optional<GameLevelAsset> ReadGameLevelAssetJson(std::string_view text, const char* logTag) {
  Reader in(text);
  LevelParser parser{in, logTag, {}};
  GameLevelAsset asset;
  if (!parser.Asset(asset) || !in.End()) {
    log::Error(logTag, "level package cannot be read: {}", in.Error());
    return std::nullopt;
  }
  return asset;
}

std::optional<GameLevelAsset> ReadLevelPackagePayload(std::string_view payload, std::string_view objectName,
                                                      const char* logTag) {
  Reader in(payload);
  LevelParser parser{in, logTag, {}};
  std::optional<GameLevelAsset> found;
  bool named = false;
  std::string scratch;
  const bool ok = parser.Fields([&](std::string_view k) {
    if (k == "AssetBundle") {
      named = true;
      return in.String(scratch);
    }
    if (k != "Assets") return in.Skip();
    std::string assetKey;
    if (!in.BeginObject()) return false;
    bool first = true;
    while (in.NextKey(assetKey, first)) {
      if (assetKey != objectName || found) {
        if (!in.Skip()) return false;
        continue;
      }
      GameLevelAsset asset;
      if (!parser.Asset(asset)) return false;
      found = std::move(asset);
    }
    return in.Ok();
  });
  if (!ok || !in.End() || !named) {
    log::Error(logTag, "package cannot be read: {}", in.Ok() ? std::string("it is not a package") : in.Error());
    return std::nullopt;
  }
  if (!found) log::Error(logTag, "package holds no object named {}", objectName);
  return found;
}

}  // namespace wp
