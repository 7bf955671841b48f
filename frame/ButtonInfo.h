#pragma once
// The verdict on one submitted or revealed answer: the payload of EnumEvent::Answer and
// EnumEvent::AnswerByHintComplete.
#include <string>

namespace wp {

struct ButtonInfo {
  int Grade = 0;           // points scored
  bool IsCorrcet = false;  // the word named a hidden answer not found before
  std::string Msg;         // the word
  int AnswerIdx = 0;       // row number of the answer found; 0 when none
  int QuestionId = 0;
  bool IsRepeat = false;  // the answer had already been found
  int RepeatIndex = 0;    // row number of the answer the word names; 0 when none

  bool operator==(const ButtonInfo&) const = default;
};

}  // namespace wp
