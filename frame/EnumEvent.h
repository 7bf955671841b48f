#pragma once
// Gameplay event keys (0-999). They share the bus with EventKey, whose range (9000-9999) does
// not overlap.

namespace wp {

enum class EnumEvent : int {
  Start = 0,
  PlayPause = 10,
  Prop = 200,                  // a coin, gem or prop count changed
  Input = 250,                 // [0] string: the letter, "Del" or " "
  Answer = 260,                // [0] ButtonInfo: the judged answer
  AnswerByHintComplete = 261,  // [0] ButtonInfo
  CardItemSelect = 262,        // [0] int: index of the chosen card
  CardItemClaim = 263,         // [0] int: the multiplier to pay
  RoundOver = 270,             // [0] bool: true when the round's score reached its target
  End = 999,                   // upper bound, never emitted
};

}  // namespace wp
