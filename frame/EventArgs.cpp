/*
 * Reads typed values out of an event's argument list and renders the list as text for the log. The
 * Arg functions share one pattern: a missing list or element gives the fallback silently, while an
 * element of another type gives it after LogMismatch. Describe turns a single element into text
 * for DescribeArgs.
 */
#include "frame/EventArgs.h"

#include "engine/Log.h"
#include "frame/ButtonInfo.h"

namespace wp {
namespace {

constexpr std::string_view kTag = "EventListener";

// The name comes from type_info, so its spelling depends on the compiler.
void LogMismatch(const std::any& value, std::size_t i, std::string_view wanted) {
  log::Error(kTag, "Event argument {0} holds {1}, not {2}.", i, value.type().name(), wanted);
}

// any_cast matches the exact type and converts nothing, so a bool never shows as an int. A type
// without a branch here appears as its type name in angle brackets.
void Describe(std::string& out, const std::any& value) {
  if (!value.has_value()) {
    out += "empty";
  } else if (auto* i = std::any_cast<int>(&value)) {
    out += fmt::to_string(*i);
  } else if (auto* b = std::any_cast<bool>(&value)) {
    out += *b ? "true" : "false";
  } else if (auto* s = std::any_cast<std::string>(&value)) {
    out += '"';
    out += *s;
    out += '"';
  } else if (auto* c = std::any_cast<const char*>(&value)) {
    // A null pointer is shown as empty text, since formatting it as a string is not allowed.
    out += fmt::format("\"{}\"", *c ? *c : "");
  } else if (auto* d = std::any_cast<double>(&value)) {
    out += fmt::to_string(*d);
  } else if (auto* info = std::any_cast<ButtonInfo>(&value)) {
    out += fmt::format(
        "ButtonInfo{{Grade={} IsCorrcet={} Msg=\"{}\" AnswerIdx={} QuestionId={} IsRepeat={} "
        "RepeatIndex={}}}",
        info->Grade, info->IsCorrcet, info->Msg, info->AnswerIdx, info->QuestionId, info->IsRepeat, info->RepeatIndex);
  } else {
    out += '<';
    out += value.type().name();
    out += '>';
  }
}

}  // namespace

int ArgInt(const EventArgs* args, std::size_t i, int fallback) {
  if (!args || i >= args->size()) return fallback;
  // The pointer form of any_cast returns nullptr on a mismatch instead of throwing. A long or an
  // enum does not count as int, and an empty element is logged as a mismatch too.
  if (auto* v = std::any_cast<int>(&(*args)[i])) return *v;
  LogMismatch((*args)[i], i, "int");
  return fallback;
}

bool ArgBool(const EventArgs* args, std::size_t i, bool fallback) {
  if (!args || i >= args->size()) return fallback;
  if (auto* v = std::any_cast<bool>(&(*args)[i])) return *v;
  LogMismatch((*args)[i], i, "bool");
  return fallback;
}

std::string ArgString(const EventArgs* args, std::size_t i, std::string fallback) {
  if (!args || i >= args->size()) return fallback;
  const std::any& value = (*args)[i];
  if (auto* s = std::any_cast<std::string>(&value)) return *s;
  // MakeArgs stores text as std::string; this and the next case serve lists filled directly with
  // other text types. A null const char* gives the fallback without a log line.
  if (auto* v = std::any_cast<std::string_view>(&value)) return std::string(*v);
  if (auto* c = std::any_cast<const char*>(&value)) return *c ? std::string(*c) : fallback;
  LogMismatch(value, i, "string");
  return fallback;
}

std::string DescribeArgs(const EventArgs* args) {
  if (!args) return "null";
  std::string out = "[";
  for (std::size_t i = 0; i < args->size(); ++i) {
    if (i) out += ", ";
    Describe(out, (*args)[i]);
  }
  out += ']';
  return out;
}

}  // namespace wp
