/*
 * Numbers the sound effects that AudioController::PlaySound accepts; ClipFor turns each into a
 * clip name or into silence.
 */
#pragma once

namespace wp {

// Sound effects, played by number.
enum class CustomAudioType : int {
  Tap = 0,
  CoinAdd = 1,
  AnswerWrong = 2,
  RightFlip = 3,
  WordRight = 4,
  WordWrong = 5,
  QuestionSwitch = 6,
  InputDelete = 7,
  // The only effect with several clips; the idx given to PlaySound picks one.
  InputLetter = 8,
  LetterHintShow = 9,
  LetterHintFly = 10,
  LetterHintDown = 11,
  LetterTap = 12,
  PropTap = 13,
  PropLock = 14,
  PropUnlock = 15,
  PropTips = 16,
  PropAppear = 17,
  PropCollect = 18,
  PropFly = 19,
  ShowNewProp = 20,
  NewPropOther = 21,
  PropChooseTap = 22,
  // This and the next two have no clip and stay silent.
  PropClearTap = 23,
  PropRandomTap = 24,
  PropBulbTap = 25,
  Fireworks = 26,
  PopupGameFinish = 27,
  GradeSliderAdd = 28,
  GiftBoxOpen = 29,
  Turntable = 30,
  TurntableSpecial = 31,
  TaleOpen = 32,
  TalePopup = 33,
  TaleUnlcok = 34,
  GoldLevelFlyCoin = 35,
  Check = 36,
  Star = 37,
};

}  // namespace wp
