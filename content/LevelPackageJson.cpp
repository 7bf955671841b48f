/*
 * Reads level packages straight from JSON text into the level records without building a tree.
 * Walk parses the text and hands the root object to a reader; the Walker then goes through it
 * once, front to back, with one method per record type calling the next one down. Unknown fields
 * are checked and dropped. The first fault is stored in the Walker, every method returns false up
 * the chain, and the two public functions log it and return nothing.
 */
#include "content/LevelPackageJson.h"

#include "engine/JsonStrict.h"
#include "engine/Log.h"

#include <simdjson.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace wp {
namespace {

namespace od = simdjson::ondemand;

// The keys of one object, to refuse a repeated one. Objects of the level records have a handful
// of keys; a hostile one with thousands switches to a hash set.
class KeySet {
 public:
  // Up to eight keys are compared one by one. The ninth different key finds the array full, so the
  // eight are copied into the set and count_ becomes 9, which sends later calls directly to the
  // set. A repeat is still caught in the array before that switch.
  bool Insert(std::string_view key) {
    if (count_ <= kSmall) {
      for (std::size_t i = 0; i < count_; ++i)
        if (small_[i] == key) return false;
      if (count_ < kSmall) {
        small_[count_++] = key;
        return true;
      }
      set_.insert(small_, small_ + kSmall);
      ++count_;
    }
    return set_.insert(key).second;
  }

 private:
  static constexpr std::size_t kSmall = 8;
  // These are views, not copies. They point to the parser's text buffer, which stays valid until
  // the same parser starts another document.
  std::string_view small_[kSmall];
  std::size_t count_ = 0;  // kSmall + 1 once the set is in use
  std::unordered_set<std::string_view> set_;
};

// Walks one document. Every value is looked at, kept or not, so that a fault anywhere refuses the
// document just as the tree parser does. The first fault stops the walk.
class Walker {
 public:
  explicit Walker(const char* tag) : tag_(tag) {}

  const std::string& Error() const { return error_; }
  // Returns false so that a caller can report and leave in one statement. Only the first message
  // is kept: it names the actual fault, and later calls on the way out do not replace it.
  bool Fail(std::string what, simdjson::error_code code = simdjson::SUCCESS) {
    if (error_.empty()) {
      error_ = std::move(what);
      if (code != simdjson::SUCCESS) error_ += std::string(" (") + simdjson::error_message(code) + ")";
    }
    return false;
  }

  // Calls field(key, value) for each field of an object; a repeated key is a fault.
  template <class Fn>
  bool Fields(od::value value, int depth, const char* what, Fn field) {
    // The root's fields are at depth 1, and each object or list inside adds one. The limit bounds
    // the recursion, so deeply nested input ends in an error and not in an exhausted stack.
    if (depth >= kMaxJsonDepth) return Fail("nested too deeply");
    od::object object;
    if (auto code = value.get_object().get(object)) return Fail(std::string(what) + " is not an object", code);
    return FieldsOf(object, depth, field);
  }
  template <class Fn>
  bool FieldsOf(od::object& object, int depth, Fn field) {
    // One set per object, so the same key may appear again in a nested or neighbouring object.
    KeySet keys;
    for (auto entry : object) {
      od::field f;
      if (auto code = std::move(entry).get(f)) return Fail("malformed object", code);
      std::string_view key;
      if (auto code = f.unescaped_key().get(key)) return Fail("malformed key", code);
      if (!keys.Insert(key)) return Fail("the key \"" + std::string(key) + "\" appears twice in one object");
      // The parser moves forward only and skips a value nobody reads without fully checking it.
      // The callback must therefore consume each value, through Check if it has no other use for
      // it.
      if (!field(key, f.value(), depth + 1)) return false;
    }
    return true;
  }

  // Calls each(value) for each element of a list; null is an empty list where allowNull.
  template <class Fn>
  bool List(od::value value, int depth, bool allowNull, const char* what, Fn each) {
    if (allowNull && IsNull(value)) return true;
    // IsNull also returns false for a broken literal such as "nul". The stored error tells that
    // case from an ordinary value that is not null.
    if (!error_.empty()) return false;
    if (depth >= kMaxJsonDepth) return Fail("nested too deeply");
    od::array array;
    if (auto code = value.get_array().get(array)) return Fail(std::string(what) + " is not a list", code);
    for (auto element : array) {
      od::value v;
      if (auto code = std::move(element).get(v)) return Fail("malformed list", code);
      if (!each(v, depth + 1)) return false;
    }
    return true;
  }

  bool Int(od::value value, const char* key, std::int32_t& out) {
    std::int64_t n = 0;
    if (auto code = value.get_int64().get(n)) return Fail(std::string(key) + " is not a whole number", code);
    // The parser accepts 64-bit numbers, so 2147483648 passes the line above and is refused here
    // instead of wrapping to a negative value. Fractions, text and null already fail in get_int64.
    if (n < INT32_MIN || n > INT32_MAX) return Fail(std::string(key) + " is out of range");
    out = static_cast<std::int32_t>(n);
    return true;
  }

  bool Text(od::value value, const char* what, std::string& out) {
    std::string_view text;
    if (auto code = value.get_string().get(text)) return Fail(std::string(what) + " is not text", code);
    // Copied, because the view is good only as long as the parser keeps this document.
    out.assign(text);
    return true;
  }

  // Checks a value that is not kept: well-formed, numbers in double range, no repeated keys.
  bool Check(od::value value, int depth) {
    od::json_type type;
    // The type is judged from the first character alone, so each case below still reads the value
    // in full: "tru" looks like a boolean here and fails in get_bool.
    if (auto code = value.type().get(type)) return Fail("malformed value", code);
    switch (type) {
      case od::json_type::object:
        return Fields(value, depth, "a value", [this](std::string_view, od::value v, int d) { return Check(v, d); });
      case od::json_type::array:
        return List(value, depth, false, "a value", [this](od::value v, int d) { return Check(v, d); });
      case od::json_type::string: {
        std::string_view text;
        if (auto code = value.get_string().get(text)) return Fail("malformed text", code);
        return true;
      }
      case od::json_type::number: {
        double n = 0;
        if (auto code = value.get_double().get(n)) return Fail("malformed number", code);
        return true;
      }
      case od::json_type::boolean: {
        bool b = false;
        if (auto code = value.get_bool().get(b)) return Fail("malformed value", code);
        return true;
      }
      case od::json_type::null:
        if (!IsNull(value)) return Fail("malformed value");
        return true;
    }
    // Reached only by a type that none of the cases covers.
    return Fail("malformed value");
  }

  // --- the level records

  bool Words(od::value value, int depth, std::vector<std::string>& out, bool dropCommas, bool allowNull) {
    return List(value, depth, allowNull, "Words", [&](od::value v, int) {
      std::string word;
      if (!Text(v, "a spelling", word)) return false;
      // A comma costs only that spelling, not the package: "Mango" and "Man,go" leave "Mango". The
      // record of found spellings is joined with commas, as bench/submission.cpp builds it, so
      // such a word would read as two there.
      if (dropCommas && word.find(',') != std::string::npos) {
        log::Error(tag_, "spelling \"{}\" holds a comma and is dropped", word);
        return true;
      }
      out.push_back(std::move(word));
      return true;
    });
  }

  // Fields may come in any order, and an absent one leaves the record's default in place. Null is
  // accepted for the word list and gives an answer without spellings.
  bool Answer(od::value value, int depth, AnswerItem& a) {
    return Fields(value, depth, "an answer", [&](std::string_view k, od::value v, int d) {
      if (k == "Words") return Words(v, d, a.Words, true, true);
      if (k == "Score") return Int(v, "Score", a.Score);
      if (k == "AnswerIdx") return Int(v, "AnswerIdx", a.AnswerIdx);
      return Check(v, d);
    });
  }

  bool Question(od::value value, int depth, QuestionItem& q) {
    return Fields(value, depth, "a question", [&](std::string_view k, od::value v, int d) {
      if (k == "ID") return Int(v, "ID", q.ID);
      if (k == "Desc") return Text(v, "Desc", q.Desc);
      if (k == "AnswerItems")
        return List(v, d, true, "AnswerItems",
                    [&](od::value e, int ed) { return Answer(e, ed, q.AnswerItems.emplace_back()); });
      return Check(v, d);
    });
  }

  bool Level(od::value value, int depth, CommonLevelInfo& level) {
    return Fields(value, depth, "a level", [&](std::string_view k, od::value v, int d) {
      if (k == "GradeNumber") return Int(v, "GradeNumber", level.GradeNumber);
      if (k == "QuestionItems")
        return List(v, d, true, "QuestionItems",
                    [&](od::value e, int ed) { return Question(e, ed, level.QuestionItems.emplace_back()); });
      return Check(v, d);
    });
  }

  bool Word(od::value value, int depth, LevelWord& w) {
    return Fields(value, depth, "a word list", [&](std::string_view k, od::value v, int d) {
      if (k == "Length") return Int(v, "Length", w.Length);
      // Unlike an answer's spellings, these words keep their commas, and null in place of the list
      // is a fault.
      if (k == "Words") return Words(v, d, w.Words, false, false);
      return Check(v, d);
    });
  }

  // Separate from Asset because the root of a bare level document is already an open object:
  // ReadGameLevelAssetJson passes its fields here directly, while a package reaches this through
  // Asset, from a nested value.
  bool AssetField(std::string_view k, od::value v, int d, GameLevelAsset& asset) {
    if (k == "CommonLevels")
      return List(v, d, true, "CommonLevels",
                  [&](od::value e, int ed) { return Level(e, ed, asset.CommonLevels.emplace_back()); });
    if (k == "LevelWords")
      return List(v, d, true, "LevelWords",
                  [&](od::value e, int ed) { return Word(e, ed, asset.LevelWords.emplace_back()); });
    return Check(v, d);
  }

  bool Asset(od::value value, int depth, GameLevelAsset& asset) {
    return Fields(value, depth, "the level package",
                  [&](std::string_view k, od::value v, int d) { return AssetField(k, v, d, asset); });
  }

 private:
  // True for null; a malformed literal starting like null is a fault.
  bool IsNull(od::value& value) {
    bool isNull = false;
    // Asking for null does not consume a value that is something else, so the caller can still
    // read it as a list.
    if (auto code = value.is_null().get(isNull)) return Fail("malformed value", code);
    return isNull;
  }

  const char* tag_;
  std::string error_;
};

// One parser per thread, reused: its buffers grow to the largest package once.
od::parser& Parser() {
  // Starting a document reuses the buffers of the one before it, so a thread can have only one
  // walk under way at a time.
  thread_local od::parser parser;
  return parser;
}

// Runs read(walker, root object) over the text; false (with walker's error) on any fault,
// including text after the document.
template <class Fn>
bool Walk(std::string_view text, Walker& walker, Fn read) {
  // simdjson reads a little past the end of its input, so the text is copied into a buffer with
  // spare room. The copy ends with this function, so read must keep no views.
  const simdjson::padded_string padded(text);
  od::document doc;
  if (auto code = Parser().iterate(padded).get(doc)) return walker.Fail("not JSON", code);
  od::object root;
  if (auto code = doc.get_object().get(root)) return walker.Fail("not a JSON object", code);
  if (!read(root)) return false;
  const char* rest = nullptr;  // in bounds only while something follows the root object
  // After the root object the parser has a current location only if something is left, so "{} x"
  // succeeds here and is refused; at the end of the text the call returns an error, the wanted
  // result.
  if (doc.current_location().get(rest) == simdjson::SUCCESS) return walker.Fail("unexpected text after the document");
  return true;
}

}  // namespace

std::optional<GameLevelAsset> ReadGameLevelAssetJson(std::string_view text, const char* logTag) {
  Walker walker(logTag);
  GameLevelAsset asset;
  // Here the root object is itself the level asset, so its fields start at depth 0 without a
  // wrapper. "{}" is accepted and gives an asset with no levels.
  const bool ok = Walk(text, walker, [&](od::object& root) {
    return walker.FieldsOf(root, 0,
                           [&](std::string_view k, od::value v, int d) { return walker.AssetField(k, v, d, asset); });
  });
  if (!ok) {
    log::Error(logTag, "level package cannot be read: {}", walker.Error());
    return std::nullopt;
  }
  return asset;
}

std::optional<GameLevelAsset> ReadLevelPackagePayload(std::string_view payload, std::string_view objectName,
                                                      const char* logTag) {
  Walker walker(logTag);
  std::optional<GameLevelAsset> found;
  bool named = false;
  bool hasAssets = false;
  const bool ok = Walk(payload, walker, [&](od::object& root) {
    return walker.FieldsOf(root, 0, [&](std::string_view k, od::value v, int d) {
      if (k == "AssetBundle") {
        std::string name;
        // The package's name must be present and be text, but it is not compared with anything;
        // the choice is made by objectName below.
        named = true;
        return walker.Text(v, "AssetBundle", name);
      }
      if (k != "Assets") return walker.Check(v, d);
      hasAssets = true;
      return walker.Fields(v, d, "Assets", [&](std::string_view name, od::value asset, int ad) {
        // Other objects are still walked to their end, so a fault in one of them refuses the
        // package even if the wanted object was already read.
        if (name != objectName) return walker.Check(asset, ad);
        GameLevelAsset levels;
        if (!walker.Asset(asset, ad, levels)) return false;
        // Set only after the whole object was read, so found never holds a partial asset. The name
        // cannot match twice, since a repeated key stops the walk.
        found = std::move(levels);
        return true;
      });
    });
  });
  if (!ok || !named || !hasAssets) {
    log::Error(logTag, "package cannot be read: {}", ok ? std::string("it is not a package") : walker.Error());
    return std::nullopt;
  }
  // A sound package without the wanted object also returns nothing, but with its own message, so
  // the log tells a wrong name from damaged data.
  if (!found) log::Error(logTag, "package holds no object named {}", objectName);
  return found;
}

}  // namespace wp
